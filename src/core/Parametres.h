#pragma once
// The settings store: table Utilisateurs holds one shared row ("Systeme") and
// one row per user and workstation; column Parametres holds lines
// key=value, "§" standing for a line break inside a value. The loading puts
// every value into the holders of the main window (Principale) and the
// settings part of the model (Contexte::Parametres()); the saving writes them
// back.

#include <QString>

// Registers the user and the workstation, then loads both rows.
void ChargerParametres();

// Writes the holders back: the shared row and the personal row, each only
// when its text changed since it was last loaded or saved. The shared row
// receives only the values this workstation changed, so that two workstations
// keep each other's changes. True when everything changed is written (or
// nothing needed writing); false, after telling the user, when a row could
// not be written: a caller that reports a save checks it.
bool EnregistrerParametres();

// Replaces the stored calendar token line of the current user's row.
void EnregistrerTokenGoogle();

// The settings text of a group's fields, one line per field in the group's
// order ("§" for line breaks), as stored and as kept in the snapshots.
QString TexteDesChamps(const class GroupeParametres& groupe);
