#pragma once
// Exchange with the desktop mail program: its mail and its calendar.

#include <QString>

// Imports the mails received since today minus joursEnArriere.
void RecupererMailsOutlook(int joursEnArriere, const QString& dossier);
// Two-way synchronisation of the user's events with the desktop calendar.
void SynchroAgendaOutlook(int choixDossier);
// Creates or updates (supprimer false) or deletes the desktop calendar's
// appointment of the event; the third argument is unused by the callers.
void ExporterEvtOutlook(int numEvenement, bool supprimer, bool troisieme);
