#pragma once
// Google calendar synchronisation.

#include <QString>

// Whether the account's calendar list holds the calendar.
bool ListerAgendasGoogle(const QString& agendaId);
void SynchroAgendaGoogle();
// Deletes the Google copies of the event for every user with a Google agenda.
void SupprimerEvtGoogle(const QString& numEvenement);
