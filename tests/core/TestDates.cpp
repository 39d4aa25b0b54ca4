// Dates as shown, stored and stepped; amounts typed with a decimal comma.

#include "ImpressionQt.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/Montants.h"
#include "core/Principale.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The clock stands at 12 May 2024, which supplies the year missing from a typed date and the day
// that replaces an unset reference. The clock, the reference and the number of decimals are shared
// by the whole program, so TearDown puts them back.
class DatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Horloge::Fixer(QDateTime(QDate(2024, 5, 12), QTime(16, 45, 10)));
    Dates::DateReference = Dates::DateZero();
  }
  void TearDown() override {
    Horloge::Liberer();
    Dates::DateReference = QDateTime();
    Principale::FinDeci = 2;
  }
};

TEST_F(DatesTest, DateDuJourJourMoisAnnee) {
  // One minute before midnight still belongs to the 7th, and both day and month are padded to two
  // digits.
  Horloge::Fixer(QDateTime(QDate(2024, 3, 7), QTime(23, 59)));
  EXPECT_EQ(Dates::DateDuJour(), QStringLiteral("07/03/2024"));
}

TEST_F(DatesTest, LireDateFormesFrancaises) {
  // Two-digit years turn at 30: 29 reads as 2029 and 30 as 1930. A missing year is that of the
  // fixed clock, a month without a day means its first, and a time alone falls on day zero,
  // 30/12/1899.
  const struct {
    QString texte;
    QDateTime attendu;
  } cas[] = {
      {QStringLiteral("07/03/2024"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
      {QStringLiteral("7-3-24"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
      {QStringLiteral("07.03.2024 14:30"), QDateTime(QDate(2024, 3, 7), QTime(14, 30))},
      {QStringLiteral("2024-03-07 14:30:15"), QDateTime(QDate(2024, 3, 7), QTime(14, 30, 15))},
      {QStringLiteral("1/1/29"), QDateTime(QDate(2029, 1, 1), QTime(0, 0))},
      {QStringLiteral("1/1/30"), QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
      {QStringLiteral("7/3"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
      {QStringLiteral("7 mars 2024"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
      {QStringLiteral("Jeudi 7 Mars 2024 9:05"), QDateTime(QDate(2024, 3, 7), QTime(9, 5))},
      {QStringLiteral("29 février 2024"), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
      {QStringLiteral("15 août"), QDateTime(QDate(2024, 8, 15), QTime(0, 0))},
      {QStringLiteral("3 déc. 2023"), QDateTime(QDate(2023, 12, 3), QTime(0, 0))},
      {QStringLiteral("7 mars 14:30"), QDateTime(QDate(2024, 3, 7), QTime(14, 30))},
      {QStringLiteral("mars 2024"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
      {QStringLiteral("10:00:00"), QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
  };
  for (const auto& c : cas) {
    const std::optional<QDateTime> lu = Dates::LireDate(c.texte);
    // Must stop the test here: the next line reads the value, which an empty optional does not
    // have.
    ASSERT_TRUE(lu.has_value()) << qPrintable(c.texte);
    EXPECT_EQ(*lu, c.attendu) << qPrintable(c.texte);
  }
}

TEST_F(DatesTest, LireDateRefuseCeQuiNEstPasUneDate) {
  // Days that the calendar lacks (29/02/2023), an hour without minutes, 24:00, mixed separators
  // and a weekday alone are all refused rather than corrected.
  const QString refuses[] = {
      QStringLiteral("29/02/2023"), QStringLiteral("32/01/2024"), QStringLiteral("07/13/2024"),
      QStringLiteral("07/03/2024 14"), QStringLiteral("07/03/2024 24:00"), QStringLiteral("07/03-2024"),
      QStringLiteral("jeudi"), QStringLiteral("mardi 14:30x"), QStringLiteral("7 marss 2024"),
      QStringLiteral("12345"), QStringLiteral("Dupont"), QStringLiteral("07/03/"), QString(),
  };
  for (const QString& texte : refuses) EXPECT_FALSE(Dates::LireDate(texte).has_value()) << qPrintable(texte);
}

TEST_F(DatesTest, DateSQLDonneLeTexteDeLaBaseSansLHeure) {
  EXPECT_EQ(Dates::DateSQL(QStringLiteral("07/03/2024 14:30")), QStringLiteral("2024-03-07 00:00:00"));
  // A time alone is a valid date on day zero, so it gives a text; an unreadable one gives no value
  // at all.
  EXPECT_EQ(Dates::DateSQL(QStringLiteral("10:00:00")), QStringLiteral("1899-12-30 00:00:00"));
  EXPECT_FALSE(Dates::DateSQL(QStringLiteral("demain")).has_value());
  EXPECT_EQ(Dates::DateSQL(QDate(2024, 12, 31)), QStringLiteral("2024-12-31 00:00:00"));
  EXPECT_EQ(Dates::DateSQL(QDateTime(QDate(2024, 1, 2), QTime(8, 15))), QStringLiteral("2024-01-02 00:00:00"));
  EXPECT_EQ(Dates::DateSQL(Dates::DateZero()), QStringLiteral("1899-12-30 00:00:00"));
}

TEST_F(DatesTest, LesPasDeMoisGardentLeJourDeReference) {
  // The day reached is the reference day, cut to the length of the month. With reference 31,
  // 29/02/2024 steps to 31/03, then to 30/04. February ends on the 28th in 2100 and on the 29th in
  // 2000, as the century rule wants.
  const struct {
    QDate date;
    int jourReference;
    int pas;
    QDate attendu;
  } cas[] = {
      {QDate(2023, 1, 31), 31, 1, QDate(2023, 2, 28)},  {QDate(2024, 1, 31), 31, 1, QDate(2024, 2, 29)},
      {QDate(2024, 2, 29), 31, 1, QDate(2024, 3, 31)},  {QDate(2024, 3, 31), 31, 1, QDate(2024, 4, 30)},
      {QDate(2100, 2, 15), 30, 1, QDate(2100, 3, 30)},  {QDate(2100, 1, 30), 30, 1, QDate(2100, 2, 28)},
      {QDate(2000, 1, 30), 30, 1, QDate(2000, 2, 29)},  {QDate(2023, 12, 10), 10, 1, QDate(2024, 1, 10)},
      {QDate(2024, 1, 15), 15, -1, QDate(2023, 12, 15)}, {QDate(2024, 3, 31), 31, -1, QDate(2024, 2, 29)},
      // The day comes from the reference, not from the date.
      {QDate(2024, 6, 2), 17, 1, QDate(2024, 7, 17)},
  };
  for (const auto& c : cas) {
    // January has 31 days, so every reference day of the table makes a valid date.
    Dates::DateReference = QDateTime(QDate(2024, 1, c.jourReference), QTime(0, 0));
    // Only the sign of pas counts: it picks the direction, and each call moves by one month.
    const QDate resultat = c.pas > 0 ? Dates::AvancerMois(c.date) : Dates::ReculerMois(c.date);
    EXPECT_EQ(resultat, c.attendu) << qPrintable(c.date.toString(Qt::ISODate)) << " pas " << c.pas;
  }
}

TEST_F(DatesTest, DeuxPasDepuisLe31JanvierReviennentAu31) {
  Dates::DateReference = QDateTime(QDate(2024, 1, 31), QTime(0, 0));
  const QDate fevrier = Dates::AvancerMois(QDate(2024, 1, 31));
  EXPECT_EQ(fevrier, QDate(2024, 2, 29));
  // Stepping from the 29th alone would give 29 March; the reference brings the 31st back.
  EXPECT_EQ(Dates::AvancerMois(fevrier), QDate(2024, 3, 31));
}

TEST_F(DatesTest, ReferenceNonFixeeDevientAujourdhui) {
  for (const QDateTime& nonFixee : {Dates::DateZero(), QDateTime()}) {
    // Set again on each turn, because AvancerMois stores today in it: the second form of "unset"
    // would otherwise never be tried.
    Dates::DateReference = nonFixee;
    // The date's own day, 3, is ignored: the unset reference becomes the clock's 12 May, hence 12
    // June.
    EXPECT_EQ(Dates::AvancerMois(QDate(2024, 5, 3)), QDate(2024, 6, 12));
    EXPECT_EQ(Dates::DateReference, QDateTime(QDate(2024, 5, 12), QTime(0, 0)));
  }
}

TEST_F(DatesTest, ValeurArrondieLitEtArronditAuPair) {
  // Halves go to the even digit: 0,125 gives 0.12 and 0,135 gives 0.14. Blanks, tabs and line
  // feeds are skipped, but a carriage return ends the number, as does a second decimal mark:
  // "1.234,56" is read as 1.234, then rounded to 1.23. E and D both introduce an exponent, and a
  // value too large for a double gives 0.
  const struct {
    QString texte;
    int decimales;
    double attendu;
  } cas[] = {
      {QStringLiteral("0,125"), 2, 0.12},      {QStringLiteral("0,135"), 2, 0.14},
      {QStringLiteral("2,5"), 0, 2},           {QStringLiteral("3,5"), 0, 4},
      {QStringLiteral("-2,5"), 0, -2},         {QStringLiteral("1 234,567"), 2, 1234.57},
      {QStringLiteral("12,5 €"), 2, 12.5},     {QStringLiteral("1.234,56"), 2, 1.23},
      {QStringLiteral("abc"), 2, 0},           {QString(), 2, 0},
      // Typed halfway values are halfway, whatever a double holds.
      {QStringLiteral("1,005"), 2, 1.0},       {QStringLiteral("1,015"), 2, 1.02},
      {QStringLiteral("2,675"), 2, 2.68},      {QStringLiteral("0,005"), 2, 0},
      {QStringLiteral("0,0051"), 2, 0.01},     {QStringLiteral("9,995"), 2, 10},
      {QStringLiteral(" - 3,14159"), 3, -3.142}, {QStringLiteral("1,5E2"), 0, 150},
      {QStringLiteral("25D-1"), 1, 2.5},       {QStringLiteral("7e"), 2, 7},
      {QStringLiteral("1\t2\n3"), 0, 123},     {QStringLiteral("1\r2"), 0, 1},
      {QStringLiteral("+.5"), 1, 0.5},         {QStringLiteral("-0,001"), 2, 0},
      {QStringLiteral("1e400"), 2, 0},         {QStringLiteral("123456,789"), 0, 123457},
  };
  for (const auto& c : cas) {
    // The number of decimals is not an argument: ValeurArrondie takes it from this shared setting.
    Principale::FinDeci = c.decimales;
    EXPECT_DOUBLE_EQ(Montants::ValeurArrondie(c.texte), c.attendu) << qPrintable(c.texte) << " / " << c.decimales;
  }
  Principale::FinDeci = 2;
  // The comparison in the loop holds -0 and 0 equal, so the sign needs a check of its own;
  // otherwise a minus could show before a zero.
  EXPECT_FALSE(std::signbit(Montants::ValeurArrondie(QStringLiteral("-0,001"))));
}

}  // namespace
