#pragma once
// Format patterns, as the merges and the documents write numbers and dates:
// "dd" the day in two digits, "mmmm" the full month name, "yyyy" the year
// (letter case of the pattern letters does not matter); "0" a mandatory
// digit, "#" an optional digit, "." the decimal separator (a comma in French),
// "," grouping by thousands, "%" multiplies by 100 and shows itself; any other
// character is copied. Written in French whatever the machine's locale.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace Formats {

// The value in the pattern. Rounding is half away from zero on the decimal
// digits of the value (2,675 with two decimals gives 2,68). Digits beyond the
// pattern's integer placeholders go to the leftmost one ("# ##0.00" gives
// "1234 567,50"); a character inside the integer placeholders shows only
// once a digit stands to its left ("# ##0.00" gives "12,50"). A decimal
// separator with no decimal placeholder after it is dropped ("0." gives
// "1060"). An empty pattern gives the general number form.
QString Nombre(double valeur, const QString& motif);
// The general number form: the shortest text that reads back the value, with
// a decimal comma ("1234,5", "20", "-0,25").
QString NombreGeneral(double valeur);

// The date in the pattern: d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy,
// h, hh, nn (minutes), ss; "mm" right after an hour is the minutes.
QString Date(const QDateTime& instant, const QString& motif);
inline QString Date(const QDate& jour, const QString& motif) { return Date(QDateTime(jour, QTime(0, 0)), motif); }

// A stored date ("YYYY-MM-DD HH:MM:SS") as the former engine turned a date
// into text: "05/03/2024 14:30:00"; the date alone at midnight
// ("05/03/2024"), the time alone on the date zero 30/12/1899 ("14:30:00").
// A text that is not a stored date comes back unchanged.
QString TexteDateJet(const QString& stocke);

}  // namespace Formats
