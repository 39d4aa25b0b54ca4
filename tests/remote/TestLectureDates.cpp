// Telvane's reading of a date and a time of day out of an event's text,
// each case with its own clock.

#include "core/Horloge.h"
#include "remote/LectureDates.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Wednesday 11 March 2026 at noon, unless a case says otherwise.
const QDateTime kMercredi(QDate(2026, 3, 11), QTime(12, 0));

// The answer is compared as text, so the zero padding is part of what each case pins: "le 12 mars"
// gives "12/3/2026" with a one-digit month, while "demain" gives "12/03/2026".
struct CasDate {
  const char* nom;
  const char* texte;
  QDateTime maintenant;
  const char* attendu;
};

class DateTelvane : public ::testing::TestWithParam<CasDate> {
 protected:
  // Runs after each case, even one whose expectation failed, so that a fixed time never reaches
  // the next test.
  void TearDown() override { Horloge::Liberer(); }
};

TEST_P(DateTelvane, LitLeJourQueLeTexteNomme) {
  const CasDate& cas = GetParam();
  // The clock has to be fixed before the reading: relative words, weekdays and a missing year are
  // all worked out from now.
  Horloge::Fixer(cas.maintenant);
  EXPECT_EQ(remote::InterpreterDate(QString::fromUtf8(cas.texte)), QString::fromUtf8(cas.attendu)) << cas.texte;
}

// Day first, then month, as in the texts. It serves the cases whose answer hangs on the weekday or
// on the day of the month.
QDateTime Le(int jour, int mois, int annee = 2026) { return QDateTime(QDate(annee, mois, jour), QTime(12, 0)); }

// A computed day that falls on a weekend moves to Monday: "demain" said on Friday 13 gives
// Saturday 14, hence 16/03, and "dans 10J" gives Saturday 21, hence 23/03. A weekday asked for by
// name stays, as "samedi" does on 14/03. "Le mois prochain" counts 30 days, from 11 March to 10
// April. Wording that is not recognised, such as "dans 3J", leaves today's date. "Appeler client"
// without a day or a time gives 01/01/2030, the date under which a save stores an undated task;
// adding "à 14H" brings it back to today.
INSTANTIATE_TEST_SUITE_P(
    Cas, DateTelvane,
    ::testing::Values(
        CasDate{"vide", "", kMercredi, "11/03/2026"},
        CasDate{"demainUnVendrediDonneLundi", "Rappeler demain", Le(13, 3), "16/03/2026"},
        CasDate{"hierUnLundiDonneCeLundi", "Vu hier", Le(16, 3), "16/03/2026"},
        CasDate{"aujourdhuiUnSamediDonneLundi", "Livré aujourd'hui", Le(14, 3), "16/03/2026"},
        CasDate{"apresDemain", "RDV après-demain", kMercredi, "13/03/2026"},
        CasDate{"avantHier", "Reçu avant-hier", kMercredi, "09/03/2026"},
        CasDate{"moisProchainSansLe", "Passage mois prochain", kMercredi, "11/03/2026"},
        CasDate{"leMoisProchain", "Voir le mois prochain", kMercredi, "10/04/2026"},
        CasDate{"jusquaDemainCoupe", "En congés jusqu'à demain", kMercredi, "11/03/2026"},
        CasDate{"dans15J", "Relance dans 15J", kMercredi, "26/03/2026"},
        CasDate{"dans10JHorsWeekEnd", "Relance dans 10J", kMercredi, "23/03/2026"},
        CasDate{"dans3JNonLu", "Relance dans 3J", kMercredi, "11/03/2026"},
        CasDate{"dansUneSemaine", "Relance dans une semaine", kMercredi, "18/03/2026"},
        CasDate{"dansDeuxMoisHorsWeekEnd", "Relance dans deux mois", kMercredi, "11/05/2026"},
        CasDate{"le12MarsCetteAnnee", "Salon le 12 mars", kMercredi, "12/3/2026"},
        CasDate{"le12MarsAnneeProchaine", "Salon le 12 mars", Le(13, 4), "12/3/2027"},
        CasDate{"le12Mars2031", "Salon le 12 mars 2031", kMercredi, "12/3/2031"},
        CasDate{"le12_03_2015", "Visite le 12/03/2015", kMercredi, "12/3/2015"},
        CasDate{"le12_03_2025AnneeTapee", "Visite le 12/03/2025", kMercredi, "12/3/2025"},
        CasDate{"le17Le17", "Visite le 17", Le(17, 3), "17/03/2026"},
        CasDate{"le5Le20MoisImpair", "Visite le 5", Le(20, 3), "06/04/2026"},
        CasDate{"le5Le20MoisPair", "Visite le 5", Le(20, 4), "06/05/2026"},
        CasDate{"le25Avant", "Visite le 25", kMercredi, "25/03/2026"},
        CasDate{"telephoneEnPairesIgnore", "Numéro 12 03 45 67 89", kMercredi, "11/03/2026"},
        CasDate{"dateComplete", "15/03/2024 réunion", kMercredi, "15/03/2024"},
        CasDate{"jourEtMoisSeuls", "12/03", kMercredi, "11/03/2026"},
        CasDate{"rappeler12_03", "Rappeler 20/03 le client", kMercredi, "20/03/2026"},
        CasDate{"appelerClientSansDate", "Appeler client", kMercredi, "01/01/2030"},
        CasDate{"appelerClientA14H", "Appeler client à 14H", kMercredi, "11/03/2026"},
        CasDate{"concernantClientRappeler", "Concernant client rappeler", kMercredi, "01/01/2030"},
        CasDate{"lundiUnLundi", "Passer lundi", Le(16, 3), "23/03/2026"},
        CasDate{"samediNonDeplace", "Passer samedi", kMercredi, "14/03/2026"},
        CasDate{"enAvrilHorsWeekEnd", "Relancer en avril", kMercredi, "13/04/2026"},
        CasDate{"finFevrierAnneeProchaine", "Clôture fin février", kMercredi, "25/2/2027"},
        CasDate{"vousAvezEcrit", "Re: vous avez écrit : rdv demain", kMercredi, "12/03/2026"},
        CasDate{"nombreAbsurde", "Dans 99999999999 jours", kMercredi, "11/03/2026"}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasHeure {
  const char* nom;
  // A QString and not a literal, because the cases on the reading limits build their text from
  // repeated words or characters.
  QString texte;
  const char* attendu;
};

class HeureTelvane : public ::testing::TestWithParam<CasHeure> {
 protected:
  void TearDown() override { Horloge::Liberer(); }
};

// The clock stands at 10:15:30; the odd seconds show which answers keep them ("12:15:30" for "dans
// 2 H") and which drop them ("10:15" when no time is found).
TEST_P(HeureTelvane, LitLHeureQueLeTexteNomme) {
  const CasHeure& cas = GetParam();
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 15, 30)));
  EXPECT_EQ(remote::InterpreterHeure(cas.texte), QString::fromUtf8(cas.attendu)) << qPrintable(cas.texte);
}

// Each repetition is four characters with its blank, so 21 words make 84 characters and the "14H"
// after them still lies within the first 100. The case on the 22nd word therefore tests the word
// limit alone.
QString Mots(int nombre) { return QStringLiteral("mot ").repeated(nombre); }

// An hour with no minutes gets ":00", and a small one is taken as afternoon: "2H" gives 14:00, but
// "9H" stays 9:00. "Pendant 2 H" is a length and not a time, so the current time is answered,
// whereas "dans 2 H" is added to now. "Petit déjeuner" must win over "déjeuner", which it
// contains: 08:30 against 12:30. Impossible times such as 25:00 and 14:75 are passed on as typed;
// it is the save, EnregistrerEvenementWA, that refuses them with a reason.
INSTANTIATE_TEST_SUITE_P(
    Cas, HeureTelvane,
    ::testing::Values(CasHeure{"vide", QString(), "10:15"},
                      CasHeure{"heureEtMinutes", QStringLiteral("RDV à 14H30"), "14:30"},
                      CasHeure{"neufHeures", QStringLiteral("RDV 9H"), "9:00"},
                      CasHeure{"deuxHeuresDeLApresMidi", QStringLiteral("RDV 2H"), "14:00"},
                      CasHeure{"minutesSurDeuxChiffres", QStringLiteral("RDV 14H05"), "14:05"},
                      CasHeure{"minuteSurUnChiffre", QStringLiteral("RDV 14H5"), "14:05"},
                      CasHeure{"heuresEnToutesLettres", QStringLiteral("RDV 16 heures"), "16:00"},
                      CasHeure{"matin", QStringLiteral("Passer le matin"), "9:30"},
                      CasHeure{"matinDe", QStringLiteral("Le matin de Noël"), "10:15"},
                      CasHeure{"midi", QStringLiteral("Déjeuner à midi"), "12:00"},
                      CasHeure{"apresMidi", QStringLiteral("Cet après-midi"), "14:00"},
                      CasHeure{"soir", QStringLiteral("Rappeler ce soir"), "17:00"},
                      CasHeure{"pendantDeuxHeures", QStringLiteral("Réunion pendant 2 H"), "10:15"},
                      CasHeure{"dansDeuxHeures", QStringLiteral("Rappeler dans 2 H"), "12:15:30"},
                      CasHeure{"dansVingtMinutes", QStringLiteral("Rappeler dans 20 minutes"), "10:35:30"},
                      CasHeure{"diner", QStringLiteral("Dîner avec le client"), "19:30"},
                      CasHeure{"petitDejeuner", QStringLiteral("Petit déjeuner d'affaires"), "08:30"},
                      CasHeure{"dejeuner", QStringLiteral("Déjeuner d'affaires"), "12:30"},
                      CasHeure{"urgent", QStringLiteral("Urgent : rappeler"), "10:44"},
                      CasHeure{"aujourdhui", QStringLiteral("Aujourd'hui"), "10:44"},
                      CasHeure{"deuxPointsNonReconnus", QStringLiteral("RDV 14:30"), "10:15"},
                      CasHeure{"au21eMot", Mots(20) + QStringLiteral("14H"), "14:00"},
                      CasHeure{"au22eMotNonLu", Mots(21) + QStringLiteral("14H"), "10:15"},
                      CasHeure{"apres100Caracteres", QString(100, u'x') + QStringLiteral(" 14H"), "10:15"},
                      CasHeure{"vingtCinqHeuresOffertes", QStringLiteral("RDV 25H"), "25:00"},
                      CasHeure{"minutesAuDelaDe59", QStringLiteral("RDV 14H75"), "14:75"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A time counted from now wraps past midnight.
TEST(HeureTelvaneMinuit, UneHeureCompteeDepuisMaintenantPasseMinuit) {
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(23, 30, 0)));
  EXPECT_EQ(remote::InterpreterHeure(QStringLiteral("dans 2 H")), QStringLiteral("01:30:00"));
  // "Urgent" adds a little under 29 minutes and drops the seconds: 23:30:00 gives 23:58 here, as
  // 10:15:30 gives 10:44 in the table above.
  EXPECT_EQ(remote::InterpreterHeure(QStringLiteral("urgent")), QStringLiteral("23:58"));
  // This test has no fixture whose TearDown would release the clock, so it does so itself. The
  // EXPECT checks above do not stop the test when they fail, so this line is still reached.
  Horloge::Liberer();
}

}  // namespace
