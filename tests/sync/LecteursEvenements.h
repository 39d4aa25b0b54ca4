#pragma once
// The events folder's readers of an event's text, registered as the program
// registers them at start-up, and its journal writer.

#include "core/ServicesDossiers.h"
#include "events/EcrivainJournal.h"
#include "events/ModEvenements.h"

inline void EnregistrerLecteursEvenements() {
  DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
  DefinirLecteursTexteEvenement({NettoyerDetail, InterpreterDuree, TrouverSocieteDansTexte});
  EnregistrerJournalEvenements();
}
