#pragma once
// Google calendar synchronisation.

#include <QString>

// True when an access token is stored and its expiry lies after now.
bool JetonValide();
// Requests an access token; rafraichir uses the stored refresh token.
void getAuthToken(bool rafraichir);
// Whether the account's calendar list holds the calendar.
bool ListerAgendasGoogle(const QString& agendaId);
void SynchroAgendaGoogle();
// Deletes the Google copies of the event for every user with a Google agenda.
void SupprimerEvtGoogle(const QString& numEvenement);
