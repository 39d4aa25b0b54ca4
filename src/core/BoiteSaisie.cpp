/*
 * Hands each question to the answerer kept in one slot of the process, and answers it as a cancel
 * when the slot is empty.
 */
#include "core/BoiteSaisie.h"

#include <QDebug>

namespace {
// Being local to the function, the slot is built at its first use, whichever caller comes first.
std::shared_ptr<RepondeurSaisie>& RepondeurCourant() {
  static std::shared_ptr<RepondeurSaisie> repondeur;
  return repondeur;
}
}  // namespace

QString DemanderSaisie(const QString& invite, const QString& titre, const QString& defaut) {
  // The local copy of the pointer keeps the answerer alive until Saisir returns, even if another
  // one is installed meanwhile.
  if (const auto repondeur = RepondeurCourant()) return repondeur->Saisir(invite, titre, defaut);
  qWarning().noquote() << "Saisie sans boîte :" << invite;
  return QString();
}

void DefinirRepondeurSaisie(std::shared_ptr<RepondeurSaisie> repondeur) { RepondeurCourant() = std::move(repondeur); }

QString RepondeurSaisieScripte::Saisir(const QString& invite, const QString& titre, const QString& defaut) {
  m_questions.append({invite, titre, defaut});
  return m_reponses.isEmpty() ? QString() : m_reponses.takeFirst();
}

std::shared_ptr<RepondeurSaisieScripte> RepondeurSaisieScripte::Installer() {
  auto repondeur = std::make_shared<RepondeurSaisieScripte>();
  DefinirRepondeurSaisie(repondeur);
  return repondeur;
}
