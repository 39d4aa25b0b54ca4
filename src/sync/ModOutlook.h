#pragma once
// Exchange with the desktop mail program: its mail and its calendar.

#include <QString>

// Imports the mails received since today minus joursEnArriere.
void RecupererMailsOutlook(int joursEnArriere, const QString& dossier);
// Two-way synchronisation of the user's events with the desktop calendar.
void SynchroAgendaOutlook(int choixDossier);
