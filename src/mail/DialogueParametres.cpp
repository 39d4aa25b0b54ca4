#include "mail/DialogueParametres.h"

#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "mail/ReglagesEnvoi.h"
#include "settings/NomsParametres.h"

#include <QAbstractButton>
#include <QWidget>

ReglagesEnvoi& ReglagesEnvoi::Courants() {
  static ReglagesEnvoi reglages;
  return reglages;
}

namespace DialogueParametres {

namespace {

namespace P = NomsParametres::FormParametres;

const QString kEcran = QString::fromLatin1(P::Nom);
const QString kJournal = QString::fromLatin1(P::Journal);
const QString kFinLigne = QStringLiteral("\r\n");

QWidget* Ecran() { return Fenetres::Instance(kEcran); }

}  // namespace

bool Charge() { return Ecran() != nullptr; }

bool JournalVisible() {
  const QWidget* ecran = Ecran();
  const QWidget* journal = ecran ? ecran->findChild<QWidget*>(kJournal) : nullptr;
  return journal && !journal->isHidden();
}

void ViderJournal() { BoitesEcrans::Ecrire(Ecran(), kJournal, QString()); }

void Ajouter(const QString& texte) {
  if (!JournalVisible()) return;
  BoitesEcrans::Ecrire(Ecran(), kJournal, BoitesEcrans::Lire(Ecran(), kJournal) + texte + kFinLigne);
}

void Remplacer(const QString& texte) {
  if (JournalVisible()) BoitesEcrans::Ecrire(Ecran(), kJournal, texte + kFinLigne);
}

void CopierCompte() {
  const QWidget* ecran = Ecran();
  if (!ecran) return;
  for (const char* nom : {P::CDOAuth, P::MotDePasseOut, P::CodeUtilisateurOut, P::SMTP, P::PorSMTP}) {
    const QString champ = QString::fromLatin1(nom);
    if (ChampParametre* cible = Principale::Champ(champ)) cible->texte = BoitesEcrans::Lire(ecran, champ);
  }
  const QString nomSsl = QString::fromLatin1(P::UseSSL);
  const auto* ssl = ecran->findChild<QAbstractButton*>(nomSsl);
  const int coche = ssl ? int(ssl->isChecked()) : ecran->property(P::UseSSL).toInt();
  if (ChampParametre* cible = Principale::Champ(nomSsl)) cible->coche = coche;
}

}  // namespace DialogueParametres
