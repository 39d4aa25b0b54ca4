/*
 * Forwards each request to the settings dialog by screen and method name through Fenetres, so
 * callers need no dialog type, and holds the shared ReglagesEnvoi.
 */
#include "mail/DialogueParametres.h"

#include "core/Fenetres.h"
#include "mail/ReglagesEnvoi.h"
#include "settings/NomsParametres.h"

// Built on the first call; every caller then gets the same object, so changes are seen by all.
ReglagesEnvoi& ReglagesEnvoi::Courants() {
  static ReglagesEnvoi reglages;
  return reglages;
}

namespace DialogueParametres {

namespace {

namespace P = NomsParametres::FormParametres;

const QString kEcran = QString::fromLatin1(P::Nom);

}  // namespace

bool Charge() { return Fenetres::EstChargee(kEcran); }

bool JournalVisible() { return Fenetres::Demander(kEcran, P::JournalVisible).toBool(); }

void ViderJournal() { Fenetres::Appeler(kEcran, P::ViderJournal); }

void Ajouter(const QString& texte) { Fenetres::Appeler(kEcran, P::AjouterAuJournal, texte); }

void Remplacer(const QString& texte) { Fenetres::Appeler(kEcran, P::RemplacerJournal, texte); }

void CopierCompte() { Fenetres::Appeler(kEcran, P::CopierCompte); }

}  // namespace DialogueParametres
