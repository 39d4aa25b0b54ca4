#pragma once
// The Google calendar: the requests to the Calendar API (events of the
// user's calendar AgendaIdGoogle, the calendar list), the deletion of an
// event's Google copies in every user's calendar, and the two-way run.
// Every request carries the access token as "Authorization: Bearer" and
// names its calendar and event as percent-encoded path segments; the window
// keeps its events while one waits (a local event loop, a 30 s timeout).

#include "sync/GCalEvent.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// The result of the last postEvent or getdelEvent: "200" on success, the
// status as text, "erreur", "erreur réponse vide", or "" when no answer came
// to getdelEvent.
QString& retourGoogle();
// The current user's calendar (the settings' AgendaId); one link at a time
// while the copies of a deleted event are removed.
QString& AgendaIdGoogle();
// The lower bound of the synchronisation window, for the process's life
// (zero: not set). The settings set it to 01/01/1900 when the account changes.
QDateTime& DebutSynchroGoogle();

// Inserts (idGoogle empty) or updates the event; an insertion answered 200
// refills the record with what Google gave it.
void postEvent(GCalEvent& evenement, const QString& idGoogle);
// Reads (supprimer false) or deletes one event; the event read on 200.
std::unique_ptr<GCalEvent> getdelEvent(const QString& idGoogle, bool supprimer = false);
// The events changed since the later of depuis and now − 28 days, every
// page's items gathered under "items"; nullopt when the list failed.
std::optional<ValeurJson> findEvents(const QString& numLoc, const QDateTime& depuis);
// Whether the account's calendar list names the calendar (an empty
// identifier always does).
bool ListerAgendasGoogle(const QString& agendaId);

// Loads one user's Google state (tokens, calendar, check box) from that
// user's settings text; an empty text changes nothing.
void ChargerParametresGoogle(const QString& texte);
// Deletes the Google copies of the local event in the calendar of every user
// who serves one of its live links; a refused deletion turns the event's
// live links into pending ones. The current user's state is given back.
void SupprimerEvtGoogle(const QString& numEvenement);

// One two-way synchronisation of the current user's planned events with the
// Google calendar; a second start while one runs returns at once.
void SynchroAgendaGoogle();
