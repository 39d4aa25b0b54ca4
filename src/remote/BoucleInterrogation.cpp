/*
 * Links the idle counter to the timer through FormRemote's signals. A completed tick raises the
 * counter, AppliquerCompteur derives Tempo from it, and AppliquerTempo passes the new Tempo to the
 * injected function. Arreter clears the flag that AppliquerCompteur tests, so later counter
 * changes cannot start the rhythm again.
 */
#include "remote/BoucleInterrogation.h"

#include "remote/FormRemote.h"

namespace remote {

const QColor BoucleInterrogation::kGris(0xE0, 0xE0, 0xE0);
const QColor BoucleInterrogation::kVert(0x00, 0xC0, 0x00);
const QColor BoucleInterrogation::kOrange(0xFF, 0x80, 0x00);

BoucleInterrogation::BoucleInterrogation(FormRemote& etat, std::function<void(int)> definirIntervalle)
    : m_etat(etat), m_definirIntervalle(std::move(definirIntervalle)) {
  connect(&m_etat, &FormRemote::DelayLastReqModifie, this, &BoucleInterrogation::AppliquerCompteur);
  connect(&m_etat, &FormRemote::TempoModifie, this, &BoucleInterrogation::AppliquerTempo);
}

void BoucleInterrogation::Demarrer() {
  m_enService = true;
  m_etat.DefinirTempo(1000);
}

void BoucleInterrogation::Arreter() {
  m_enService = false;
  m_etat.DefinirTempo(0);
}

// After true the caller must call FinirTick, whatever the outcome, or each later tick is refused.
bool BoucleInterrogation::DebuterTick() {
  if (m_tickEnCours) return false;
  m_tickEnCours = true;
  Colorer(kGris);
  return true;
}

void BoucleInterrogation::Reveiller() { DefinirIntervalle(1000); }

void BoucleInterrogation::FinirTick(Fin fin) {
  m_tickEnCours = false;
  switch (fin) {
    case Fin::Complete:
      Colorer(kVert);
      if (m_etat.DelayLastReq() < kCompteurMax) m_etat.DefinirDelayLastReq(m_etat.DelayLastReq() + 1);
      break;
    case Fin::Interrompue: break;
    case Fin::Erreur: Colorer(kOrange); break;
  }
}

void BoucleInterrogation::AppliquerCompteur(int compteur) {
  if (!m_enService) return;
  // At exactly 60 Tempo keeps its value.
  if (compteur < 60) m_etat.DefinirTempo(1000);
  // Counts 61 to 500 are 440 ticks of 2 s, about 880 s.
  if (compteur > 60 && compteur <= 500) m_etat.DefinirTempo(2000);
  if (compteur > 500) {
    // Tempo goes through 2000 to 5000 on every change of the counter, so the
    // interval is 5000 afterwards even when a wake-up made it 1000.
    m_etat.DefinirTempo(5000);
    DefinirIntervalle(5000);
  }
}

void BoucleInterrogation::AppliquerTempo(int tempo) { DefinirIntervalle(tempo); }

void BoucleInterrogation::DefinirIntervalle(int intervalle) {
  // The interval starts at 0, so stopping before any start calls nothing.
  if (m_intervalle == intervalle) return;
  m_intervalle = intervalle;
  m_definirIntervalle(intervalle);
}

void BoucleInterrogation::Colorer(const QColor& couleur) {
  if (m_indicateur == couleur) return;
  m_indicateur = couleur;
  Q_EMIT IndicateurModifie(couleur);
}

}  // namespace remote
