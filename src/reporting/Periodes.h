#pragma once
// The two periods of the statistics screen and the month captions under its
// charts.
//
// The sliding year starts on the first of the month of today − 334 days: on
// a day when that date falls into the next month (31/01/2026 − 334 days is
// 03/03/2025), the window starts a month later and its oldest bar stays empty.
// The financial year starts on the first of the month PremierMois of this
// year, or 365 days before that date when it is still to come (across a
// 29 February, the 2nd of that month). Both are kept as the former program
// computed them.

#include <QDate>
#include <QString>
#include <QStringList>

namespace Periodes {

// The first month of the financial year as the setting holds it; a value of
// 0 or that is not a number makes it 1.
int PremierMois(const QString& texte);
// The same from the setting PremierMois, writing "1" into it when it was 0
// or not a number (saved with the settings).
int LirePremierMois();

QDate DebutExercice(int premierMois, const QDate& aujourdhui);
QDate DebutAnneeGlissante(const QDate& aujourdhui);

// The twelve captions under a chart, oldest first: the month after the
// current one a year ago to the current month ("AVR" … "MAR" in March;
// June and July are both "JUI").
QStringList LegendesMois(const QDate& aujourdhui);

}  // namespace Periodes
