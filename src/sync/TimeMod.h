#pragma once
// Local time against UTC for the Google calendar. The program keeps every
// date in the workstation's local time; Google exchanges UTC instants. The
// zone is read again at every call (the system's, or the one a test set), so
// a change of zone or of its daylight rules applies from the next call.
//
// Local date-times are read by their fields (date() and time()) whatever
// their timeSpec(); local results are Qt::LocalTime as everywhere in the
// program, UTC results Qt::UTC.

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <optional>

namespace TimeMod {

// The local date-time that the zone shows at the UTC instant.
QDateTime UtcVersLocal(const QDateTime& utc);

// The UTC instants at which the zone shows the local time: one for an
// ordinary time, two for a time of the hour that repeats when daylight time
// ends (the daylight reading first), none for a time of the hour skipped
// when it begins. Callers take the first entry.
QList<QDateTime> DecalagesFuseau(const QDateTime& local);

// The zone of the conversions: the system's (QTimeZone::systemTimeZone(),
// read at each call) unless a test fixed one; nullopt gives the system's back.
void DefinirFuseau(const std::optional<QTimeZone>& fuseau);
QTimeZone Fuseau();

}  // namespace TimeMod
