#pragma once
// The rhythm of the relay polling: FormRemote's Tempo follows its idle
// counter DelayLastReq while serving (1 s in the minute after a request,
// 2 s for the next quarter of an hour, then 5 s), the timer's interval
// follows Tempo only when its value changes, a "wakeup" polls every second
// without touching Tempo, ticks never overlap, and the indicator shows how
// the last tick ended. The timer is injected: the window gives a QTimer,
// tests a recorder.

#include <QColor>
#include <QObject>
#include <functional>

namespace remote {

class FormRemote;

class BoucleInterrogation : public QObject {
  Q_OBJECT

 public:
  enum class Fin {
    Complete,    // idle, request served or wake-up handled: green, counter + 1
    Interrompue,  // the answer page did not load in time, or "online": stays grey
    Erreur,       // the relay did not answer or a step failed: orange
  };

  static const QColor kGris;
  static const QColor kVert;
  static const QColor kOrange;
  // The idle counter stops here.
  static constexpr int kCompteurMax = 2000;

  BoucleInterrogation(FormRemote& etat, std::function<void(int)> definirIntervalle);

  // Serving on (Tempo 1000) and off (Tempo 0).
  void Demarrer();
  void Arreter();
  bool EnService() const { return m_enService; }

  // A tick may begin unless one is still waiting for the relay.
  bool DebuterTick();
  bool TickEnCours() const { return m_tickEnCours; }
  // A "wakeup" reply: one poll a second from now, Tempo unchanged.
  void Reveiller();
  void FinirTick(Fin fin);

  QColor Indicateur() const { return m_indicateur; }

 Q_SIGNALS:
  void IndicateurModifie(const QColor& couleur);

 private:
  void AppliquerCompteur(int compteur);
  void AppliquerTempo(int tempo);
  // The timer's interval, set only when it changes.
  void DefinirIntervalle(int intervalle);
  void Colorer(const QColor& couleur);

  FormRemote& m_etat;
  std::function<void(int)> m_definirIntervalle;
  bool m_enService = false;
  bool m_tickEnCours = false;
  int m_intervalle = 0;
  QColor m_indicateur = kGris;
};

}  // namespace remote
