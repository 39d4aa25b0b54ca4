#pragma once
// The events whose time falls in the hour skipped at the spring change of
// clocks: they exist in no calendar and are not sent, and each run says
// which (one log line per event naming it, one message to the user).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace HeureSautee {

// The local day and time, as written, fall in the skipped hour (of the
// synchronisation's time zone).
bool Dedans(const QDate& jour, const QTime& heure);
// The day and time of a stored "yyyy-MM-dd HH:mm:ss" text in the skipped
// hour: the line naming the event, else empty.
QString Ligne(qint64 num, const QString& detail, const QString& dateTexte);

// The lines of one run: each logged (with the run's name), then one notice
// for the run (a message; the trace line in the background instance).
void Signaler(const QString& procedure, const QStringList& lignes);

}  // namespace HeureSautee
