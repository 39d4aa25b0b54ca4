#include "core/MessageBox.h"

#include "core/Ecrans.h"
#include "core/Traduction.h"

#include <QDebug>

namespace {

std::shared_ptr<Repondeur>& RepondeurCourant() {
  static std::shared_ptr<Repondeur> repondeur;
  return repondeur;
}

// The main window behind the box, no splash over it, no dimming backdrop.
void PreparerLesFenetres() {
  if (!Ecrans::EstChargee(Ecrans::Principale::Nom)) Ecrans::Montrer(Ecrans::Principale::Nom);
  Ecrans::Cacher(Ecrans::Accueil::Nom);
  Ecrans::Decharger(Ecrans::FormVide::Nom);
}

}  // namespace

int AfficherMessage(const QString& texte, int style) {
  PreparerLesFenetres();
  if (const auto repondeur = RepondeurCourant()) return repondeur->Repondre(texte, style);
  qWarning().noquote() << "Message sans boîte :" << texte;
  return Reponse::Aucune;
}

void DefinirRepondeur(std::shared_ptr<Repondeur> repondeur) { RepondeurCourant() = std::move(repondeur); }

int RepondeurScripte::Repondre(const QString& texte, int style) {
  m_questions.append({texte, style, Traduire(texte)});
  if (!m_reponses.isEmpty()) return m_reponses.takeFirst();
  // Nothing scripted: an information box is acknowledged, a question is left
  // unanswered.
  return style == 0 ? Reponse::Ok : Reponse::Aucune;
}

QStringList RepondeurScripte::Textes() const {
  QStringList textes;
  for (const auto& question : m_questions) textes << question.texte;
  return textes;
}

std::shared_ptr<RepondeurScripte> RepondeurScripte::Installer() {
  auto repondeur = std::make_shared<RepondeurScripte>();
  DefinirRepondeur(repondeur);
  return repondeur;
}
