#include "core/MessageBox.h"

#include "core/Fenetres.h"
#include "core/Traduction.h"

#include <QDebug>
#include <QWidget>

namespace {

std::shared_ptr<Repondeur>& RepondeurCourant() {
  static std::shared_ptr<Repondeur> repondeur;
  return repondeur;
}

// The main window behind the box, no splash over it, no dimming backdrop.
void PreparerLesFenetres() {
  const QString principale = QStringLiteral("Principale");
  if (!Fenetres::EstChargee(principale)) {
    if (QWidget* fenetre = Fenetres::Charger(principale)) fenetre->show();
  }
  if (QWidget* accueil = Fenetres::Instance(QStringLiteral("Accueil"))) accueil->hide();
  Fenetres::Decharger(QStringLiteral("FormVide"));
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
