#pragma once
// The two phases of the desktop calendar's synchronisation over a database
// and an Outlook in hand (SynchroAgendaOutlook runs them on the shared
// connection and the process's Outlook).

#include "platform/outlook/PasserelleOutlook.h"

#include <QDateTime>
#include <QString>

class Base;

namespace SynchroOutlook {

// Whether the text carries a link marker with an identifier ("(OTL<id>)",
// not "(OTL)").
bool EstLie(const QString& detail);
// The identifier of the marker: after the first "(OTL", up to the next ")"
// (or the rest of the text).
QString IdentifiantMarque(const QString& detail);

// Phase 1: the user's (and "Tous") planned events from now − 2 days to
// now + 30 days get an appointment, or are marked "DELETED" when theirs was
// deleted in the calendar.
void VersOutlook(Base& base, Outlook::PasserelleOutlook& outlook, const QString& utilisateur, const QDateTime& maintenant);
// The UID of an appointment made for the event: it names the event, so that
// an appointment stored without our learning it is linked when met again.
QString UidPourEvenement(qint64 num);

// The most events one recurring appointment gives in one run (its earliest
// occurrences of the window): a daily series is whole, an hourly one cut.
inline constexpr int kOccurrencesParSerie = 40;

// Phase 2: the appointments from today − 2 to today + 30 become events of
// the user, or move their linked event.
void DepuisOutlook(Base& base, Outlook::PasserelleOutlook& outlook, const QString& utilisateur,
                   const QDateTime& maintenant);
void Synchroniser(Base& base, Outlook::PasserelleOutlook& outlook, const QString& utilisateur, const QDateTime& maintenant);

}  // namespace SynchroOutlook
