/*
 * Hands each message to the installed responder and returns its answer, keeping count of the
 * questions open meanwhile. AttenteOuverte raises the count for as long as it lives;
 * ApresLesQuestions runs an action at once when the count is 0 and otherwise queues it for the end
 * of the last wait.
 */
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

int& QuestionsOuvertes() {
  static int nombre = 0;
  return nombre;
}

QList<std::function<void()>>& ActionsDifferees() {
  static QList<std::function<void()>> actions;
  return actions;
}

}  // namespace

// The last wait to end runs what waited for the waits to end.
AttenteOuverte::AttenteOuverte() { ++QuestionsOuvertes(); }
AttenteOuverte::~AttenteOuverte() {
  // The loop tests the count before each action because an action may open a message itself; that
  // inner wait, on ending, carries on with the queue.
  if (--QuestionsOuvertes() > 0) return;
  while (!ActionsDifferees().isEmpty() && QuestionsOuvertes() == 0) ActionsDifferees().takeFirst()();
}

int AfficherMessage(const QString& texte, int style) {
  PreparerLesFenetres();
  // Lives until the function returns, so deferred actions run only after the answer has been
  // obtained.
  const AttenteOuverte question;
  // The copied pointer keeps the responder alive even if another is installed while it answers.
  if (const auto repondeur = RepondeurCourant()) return repondeur->Repondre(texte, style);
  qWarning().noquote() << "Message sans boîte :" << texte;
  return Reponse::Aucune;
}

bool QuestionEnAttente() { return QuestionsOuvertes() > 0; }

void ApresLesQuestions(std::function<void()> action) {
  if (!action) return;
  if (QuestionsOuvertes() == 0) {
    action();
    return;
  }
  ActionsDifferees().append(std::move(action));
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
  // Ownership is shared, so the caller can still read the recorded questions after the responder
  // is replaced.
  DefinirRepondeur(repondeur);
  return repondeur;
}
