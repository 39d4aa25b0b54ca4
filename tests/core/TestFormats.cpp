// Format patterns of numbers and dates, and the former engine's date text.

#include "core/Formats.h"

#include <gtest/gtest.h>

namespace {

struct CasNombre {
  double valeur;
  const char* motif;
  const char* attendu;
};

// The double nearest to 2.675 lies just below it, so rounding the binary value would give 2,67
// instead of 2,68. The blank in "# ##0.00" separates one group only (1234 567,50), while the comma
// in "#,##0" repeats every three digits. A percent sign multiplies by 100 first: 0.03 gives "03
// %".
TEST(Formats, NombreSelonLeMotif) {
  const CasNombre cas[] = {
      {1234.5, "# ##0.00", "1 234,50"},
      {1234567.5, "# ##0.00", "1234 567,50"},
      {12.5, "# ##0.00", "12,50"},
      {0, "# ##0.00", "0,00"},
      {2.675, "0.00", "2,68"},     // half away from zero on the decimal digits
      {-2.675, "0.00", "-2,68"},
      {1.005, "0.00", "1,01"},
      {-0.001, "0.00", "0,00"},   // no sign on a rounded zero
      {999.995, "0.00", "1000,00"},
      {1060, "0.", "1060"},       // no separator without decimals
      {1234567, "#,##0", "1 234 567"},
      {0.125, "0.0#", "0,13"},
      {0.1, "0.0#", "0,1"},
      {0.03, "00 %", "03 %"},
      {0.5, "0%", "50%"},
      {7, "\"N°\"0", "N°7"},
      {5, "#", "5"},
      {0, "#", ""},
  };
  for (const CasNombre& c : cas)
    EXPECT_EQ(Formats::Nombre(c.valeur, QString::fromUtf8(c.motif)), QString::fromUtf8(c.attendu))
        << c.valeur << " " << c.motif;
}

// An empty pattern gives the general form. The sum 0.1 + 0.2 is 0.30000000000000004 as a double,
// so the text must be cut to fewer digits to read 0,3.
TEST(Formats, FormeGenerale) {
  EXPECT_EQ(Formats::Nombre(1234.5, QString()), QStringLiteral("1234,5"));
  EXPECT_EQ(Formats::NombreGeneral(20), QStringLiteral("20"));
  EXPECT_EQ(Formats::NombreGeneral(-0.25), QStringLiteral("-0,25"));
  EXPECT_EQ(Formats::NombreGeneral(0.1 + 0.2), QStringLiteral("0,3"));
}

// The same "mm" is the month after a day and the minutes after "hh": here 03, then 07.
TEST(Formats, DateEnFrancais) {
  const QDateTime instant(QDate(2024, 3, 5), QTime(14, 7, 9));
  EXPECT_EQ(Formats::Date(instant, QStringLiteral("dd mmmm yyyy")), QStringLiteral("05 mars 2024"));
  EXPECT_EQ(Formats::Date(instant, QStringLiteral("DD MMMM YYYY")), QStringLiteral("05 mars 2024"));
  EXPECT_EQ(Formats::Date(instant, QStringLiteral("dddd d/mm/yy hh:mm")), QStringLiteral("mardi 5/03/24 14:07"));
  EXPECT_EQ(Formats::Date(QDate(2024, 8, 15), QStringLiteral("d mmmm")), QStringLiteral("15 août"));
}

// Midnight drops the time, and 1899-12-30, day zero of OLE dates, drops the date. Text that is no
// real date, such as 30 February, comes back unchanged.
TEST(Formats, TexteDateDuMoteur) {
  const struct {
    const char* stocke;
    const char* attendu;
  } cas[] = {
      {"2024-03-05 14:30:00", "05/03/2024 14:30:00"},
      {"2024-03-05 00:00:00", "05/03/2024"},
      {"2024-03-05", "05/03/2024"},
      {"1899-12-30 09:15:00", "09:15:00"},
      {"2024-02-30 10:00:00", "2024-02-30 10:00:00"},
      {"Dupont", "Dupont"},
      {"", ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Formats::TexteDateJet(QString::fromLatin1(c.stocke)), QString::fromLatin1(c.attendu)) << c.stocke;
}

}  // namespace
