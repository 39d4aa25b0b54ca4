// The month picker's grid, month captions, step base and the nature that a
// date gives a stored action: plain rules, no window.

#include "agenda/CalendrierMois.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace CalendrierMois;

namespace {

// Gives the index of the cell captioned "1", from 0 to 41, or -1 when no cell has it; -1 matches
// none of the expected values, so a missing first day fails the test.
int CaseDuPremier(const CasesMois& cases) {
  for (int i = 0; i < 42; ++i)
    if (cases[i].legende == u"1") return i;
  return -1;
}

int NombreDeJours(const CasesMois& cases) {
  int n = 0;
  for (const CaseJour& c : cases) n += c.legende.isEmpty() ? 0 : 1;
  return n;
}

}  // namespace

// Each date is given as it comes, often in mid-month, and the grid must still start from the 1st.
// A Sunday start fills index 6, the end of the first row, while a Monday start moves on to index
// 7.
TEST(CalendrierMois, LePremierDuMoisTombeDansLaCaseDeSonJour) {
  struct Cas {
    QDate date;
    int case1;
    int jours;
  } cas[] = {
      {QDate(2026, 3, 11), 6, 31},  // begins on a Sunday: last cell of the first row
      {QDate(2026, 6, 15), 7, 30},  // on a Monday: the first row stays empty
      {QDate(2026, 9, 1), 1, 30},   // on a Tuesday
      {QDate(2024, 2, 10), 3, 29},  // leap February
      {QDate(2025, 2, 10), 5, 28},
      {QDate(2000, 2, 1), 1, 29},  // divisible by 400
      {QDate(2100, 2, 1), 7, 28},  // by 100 only
  };
  for (const Cas& c : cas) {
    const CasesMois cases = CasesDuMois(c.date);
    EXPECT_EQ(CaseDuPremier(cases), c.case1) << qPrintable(c.date.toString());
    EXPECT_EQ(NombreDeJours(cases), c.jours) << qPrintable(c.date.toString());
    // Decalage is one less than the index of day 1, so day d stands at Decalage + d. For September
    // 2026, which begins on a Tuesday, it is 0.
    EXPECT_EQ(Decalage(QDate(c.date.year(), c.date.month(), 1)), c.case1 - 1);
  }
  const CasesMois juin = CasesDuMois(QDate(2026, 6, 15));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(juin[i].legende.isEmpty());
}

TEST(CalendrierMois, LeJourDessineEstOrangeLesDimanchesRougesRienEnGras) {
  const CasesMois mars = CasesDuMois(QDate(2026, 3, 11));
  for (int i = 0; i < 42; ++i) {
    const CaseJour& c = mars[i];
    EXPECT_FALSE(c.gras);
    if (c.legende.isEmpty()) {
      // The Sunday column is red even where the cell is empty, since the colour follows the column
      // (i % 7 == 6) and not the presence of a day.
      EXPECT_EQ(c.texte, i % 7 == 6 ? kRouge : kGrisVide) << i;
      EXPECT_EQ(c.fond, kBlanc);
      continue;
    }
    const QDate jour(2026, 3, c.legende.toInt());
    EXPECT_EQ(c.texte, jour.dayOfWeek() == 7 ? kRouge : kGrisJour) << i;
    EXPECT_EQ(c.fond, jour.day() == 11 ? kMarque : kBlanc) << i;
  }
}

// A click has nothing but captions to work from, so the month caption must read back to the same
// month for all twelve names, accents included.
TEST(CalendrierMois, LaLegendeNommeLeMoisQueLeClicRelit) {
  EXPECT_EQ(Legende(QDate(2026, 3, 1)), QStringLiteral("Mars 2026"));
  EXPECT_EQ(Legende(QDate(2026, 8, 1)), QStringLiteral("Août 2026"));
  for (int mois = 1; mois <= 12; ++mois) {
    const QDate premier(2026, mois, 1);
    EXPECT_EQ(PremierDuMois(Legende(premier)), premier) << qPrintable(Legende(premier));
  }
  // "Mai 2026" gives the key "MAI 2026", whose first four characters hold a blank.
  EXPECT_EQ(PremierDuMois(QStringLiteral("Mai 2026")), QDate(2026, 5, 1));
  EXPECT_EQ(DateDeCase(QStringLiteral("31"), QStringLiteral("Mai 2026")), QDate(2026, 5, 31));
  // The cell's caption and the month's are joined into a date; 31 June does not exist and an empty
  // cell has no day, so both give no value instead of a date in the next month.
  EXPECT_EQ(DateDeCase(QStringLiteral("31"), QStringLiteral("Juin 2026")), std::nullopt);
  EXPECT_EQ(DateDeCase(QString(), QStringLiteral("Juin 2026")), std::nullopt);
  EXPECT_FALSE(PremierDuMois(QStringLiteral("n'importe quoi")).isValid());
}

// The step base is found by colour: the first cell whose background is not white gives the day,
// and today is used when all are white.
TEST(CalendrierMois, LaBaseDUnPasEstLaPremiereCaseColoree) {
  const QDate aujourdhui(2026, 3, 5);
  CasesMois cases = CasesDuMois(QDate(2026, 3, 11));
  EXPECT_EQ(DateDeBase(cases, QStringLiteral("Mars 2026"), aujourdhui), QDate(2026, 3, 11));
  for (CaseJour& c : cases) c.fond = kBlanc;
  EXPECT_EQ(DateDeBase(cases, QStringLiteral("Mars 2026"), aujourdhui), aujourdhui) << "no coloured cell";
  cases[0].fond = 0xFF9911;  // an empty cell just clicked
  // Cell 0 comes before day 1, which is in cell 6 in March 2026. It is coloured but has no
  // caption, so the base falls back to the 1st of the shown month, not to today.
  EXPECT_EQ(DateDeBase(cases, QStringLiteral("Mars 2026"), aujourdhui), QDate(2026, 3, 1));
}

// Created at 10:00, an action planned for 10:10 becomes an information and one for 10:20 or a
// later day an individual action, so the limit lies between 10 and 20 minutes. The other natures
// keep their value, and an empty hour on the creation day changes nothing.
TEST(CalendrierMois, LaNatureSuitLaDateContreLaCreation) {
  const QDateTime creation(QDate(2026, 3, 11), QTime(10, 0));
  struct Cas {
    int avant;
    QDate jour;
    const char* heure;
    int apres;
  } cas[] = {
      {kInformation, QDate(2026, 3, 11), "10:10", kInformation},
      {kInformation, QDate(2026, 3, 11), "10:20", kActionIndividuelle},
      {kActionIndividuelle, QDate(2026, 3, 11), "10:10", kInformation},
      {kActionIndividuelle, QDate(2026, 3, 11), "10:20", kActionIndividuelle},  // back through Information
      {kInformation, QDate(2026, 3, 12), "08:00", kActionIndividuelle},
      {kCollectif, QDate(2026, 3, 12), "08:00", kCollectif},
      {kTache, QDate(2026, 3, 11), "10:20", kTache},
      {kAucune, QDate(2026, 3, 12), "", kAucune},
      {kInformation, QDate(2026, 3, 11), "", kInformation},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NatureSelonDate(c.avant, c.jour, QString::fromLatin1(c.heure), creation), c.apres)
        << c.avant << ' ' << qPrintable(c.jour.toString()) << ' ' << c.heure;
}
