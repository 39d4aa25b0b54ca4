#pragma once
// The user activity panel of the statistics screen: the month column of an
// event.

#include <QDate>
#include <QString>

namespace Activite {

// The column of an event's month: 12 for the current month down to 0 for
// the same month a year before, -1 for older months and for a date that
// cannot be read, 13 and more for later months. Twelve minus the days
// between the firsts of the two months divided by 30, rounded (365 or 366
// days are 12 steps). The date is a stored date or a day/month/year text.
int IndiceMois(const QDate& aujourdhui, const QString& date);

}  // namespace Activite
