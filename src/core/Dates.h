#pragma once
// Dates as the screens show them (day/month/year), as the database stores
// them ("YYYY-MM-DD HH:MM:SS") and as the calendar steps them by months.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace Dates {

// The date zero of the store: 30 December 1899, 00:00:00, the value of a time
// alone.
QDateTime DateZero();
bool EstDateZero(const QDateTime& instant);

// The day the user picked in the agenda; the month steps keep its day of the
// month. Zero (DateZero or an invalid value) means unset.
inline QDateTime DateReference;

// Reads a date as a French user writes it, day first: 07/03/2024, 7-3-24,
// 07.03.2024, 2024-03-07, 7 mars 2024, 7 mars, mars 2024, an optional day
// name in front (jeudi 7 mars 2024), each optionally followed by a time
// (14:30 or 14:30:00); a time alone is a time of the date zero. A missing
// year is the current year; a two-digit year lies in 1930 to 2029.
std::optional<QDateTime> LireDate(QStringView texte);

// Today as "DD/MM/YYYY".
QString DateDuJour();

// The one place that turns a date into SQL: the store's date text of the day,
// "YYYY-MM-DD 00:00:00" (the time is dropped), to bind as a parameter and to
// compare with ">=" and "<" against a date column. nullopt when the text is
// not a date.
std::optional<QString> DateSQL(const QString& texte);
QString DateSQL(const QDate& date);
QString DateSQL(const QDateTime& instant);

// One month later or earlier, on the day of DateReference, reduced to the
// length of that month (DateReference is set to today when unset).
QDate AvancerMois(const QDate& date);
QDate ReculerMois(const QDate& date);

}  // namespace Dates
