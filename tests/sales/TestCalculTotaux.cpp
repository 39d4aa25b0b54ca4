// The computation of lines, discount and totals of a financial document.

#include "sales/CalculTotaux.h"
#include "sales/MontantExact.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using Champs = QMap<QString, QString>;

// Feeds field texts into an EtatFinance, runs CalculTotaux on it and compares the resulting texts.
// Each Cas pairs typed fields with expected ones under a number of decimals, and Reglages supplies
// the fixed defaults. A second test runs the computation twice and compares write counts, since a
// pass over its own output must leave everything alone. The last one checks the decimal type
// directly, both its reading of text and its two roundings.
struct Cas {
  const char* nom;
  int decimales;
  Champs saisie;
  // Only the fields named here are compared, so a case says nothing about those it leaves out.
  Champs attendu;
};

// The rate, user and date are what a line or document receives when it has none: an article alone
// gets TVA1 20, Utilisateur jdupont and DateCreation 19/12/2026. The fixed date keeps the result
// independent of the day of the run.
ReglagesCalcul Reglages(int decimales) {
  ReglagesCalcul r;
  r.decimales = decimales;
  r.tauxTva = QStringLiteral("20");
  r.utilisateur = QStringLiteral("jdupont");
  r.aujourdhui = QDate(2026, 12, 19);
  return r;
}

// The fields are set in the key order of the QMap, not in the order they are written in the test.
EtatFinance Etat(const Champs& champs) {
  EtatFinance etat;
  for (auto it = champs.begin(); it != champs.end(); ++it) etat.Definir(it.key(), it.value());
  return etat;
}

// The discount applies to the total with tax. Lines of 100 and 50 at 20 % make 180,00, so 10 %
// gives a Remise of 18,00 and leaves 162,00, of which 135,00 is before tax and 27,00 is tax. An
// amount typed alone is turned into a whole percentage first: 10 on 300,00 is 3,33 %, kept as 3,
// and the Remise becomes 9,00.
TEST(CalculTotaux, TableDesCas) {
  // Unit prices are rounded before they are multiplied: 0,333 becomes 0,33 and three of them make
  // 0,99, not 1,00. Amounts are written with a comma, but Quantite1 comes back with a point, and
  // only the last three digits of the whole part are set apart, as in 1234 567,50.
  const QList<Cas> cas{
      {"article seul: les valeurs par défaut", 2, {{"Article1", "Conseil"}},
       {{"TypeDocument", "Facture"}, {"Etat", "Non réglé"}, {"Devise", "EUR"}, {"Conditions", "A réception"},
        {"Quantite1", "1"}, {"TVA1", "20"}, {"Montant1", "0.00"}, {"PUHT1", "0,00"}, {"TTC1", "0,00"},
        {"TotalHT", "0,00"}, {"TotalTTC", "0,00"}, {"TotalTVA", "0,00"}, {"TVA", "0,00"}, {"Remise", ""},
        {"Pourcentage", ""}, {"Utilisateur", "jdupont"}, {"DateCreation", "19/12/2026"}}},
      {"quantité à virgule", 2, {{"Article1", "Conseil"}, {"Quantite1", "2,5"}, {"Montant1", "100"}},
       {{"Quantite1", "2.5"}, {"PUHT1", "250,00"}, {"TTC1", "300,00"}, {"TotalHT", "250,00"}, {"TotalTTC", "300,00"},
        {"TotalTVA", "50,00"}}},
      {"prix unitaire arrondi à la lecture", 2, {{"Article1", "x"}, {"Quantite1", "3"}, {"Montant1", "0,333"}},
       {{"PUHT1", "0,99"}, {"TTC1", "1,19"}}},
      {"milliers", 2, {{"Article1", "x"}, {"Montant1", "1234,5"}, {"Article2", "y"}, {"Montant2", "1234567,5"}},
       {{"PUHT1", "1 234,50"}, {"PUHT2", "1234 567,50"}, {"TotalHT", "1235 802,00"}}},
      {"pourcentage maître", 2,
       {{"Article1", "a"}, {"Montant1", "100"}, {"Article2", "b"}, {"Montant2", "50"}, {"Pourcentage", "10"}},
       {{"Remise", "18,00"}, {"TotalTTC", "162,00"}, {"TotalHT", "135,00"}, {"TotalTVA", "27,00"}}},
      {"remise seule devient un pourcentage entier", 2,
       {{"Article1", "a"}, {"Montant1", "250"}, {"Remise", "10"}}, {{"Pourcentage", "3"}, {"Remise", "9,00"}}},
      {"remise nulle effacée", 2, {{"Article1", "a"}, {"Montant1", "250"}, {"Pourcentage", "0"}},
       {{"Pourcentage", ""}, {"Remise", ""}, {"TotalTTC", "300,00"}}},
      {"taux à virgule", 2, {{"Article1", "a"}, {"Montant1", "100"}, {"TVA1", "5,5"}}, {{"TTC1", "105,50"}}},
      {"moitié exacte en décimal", 2, {{"Article1", "a"}, {"Montant1", "2,675"}, {"TVA1", "0"}}, {{"PUHT1", "2,68"}}},
      // Without decimals, rates and percentages keep theirs.
      {"taux sans décimales de montant", 0, {{"Article1", "a"}, {"Montant1", "1000"}, {"TVA1", "5,5"}},
       {{"Montant1", "1000"}, {"PUHT1", "1 000"}, {"TTC1", "1 055"}, {"TotalTTC", "1 055"}, {"TotalTVA", "55"}}},
      {"pourcentage sans décimales de montant", 0,
       {{"Article1", "a"}, {"Montant1", "1000"}, {"TVA1", "0"}, {"Pourcentage", "12,5"}},
       {{"Remise", "125"}, {"TotalHT", "875"}, {"TotalTTC", "875"}}},
      {"sans TVA ni centime de TVA", 2,
       {{"Article1", "a"}, {"Montant1", "0,25"}, {"TVA1", "0"}, {"Pourcentage", "50"}},
       {{"TotalHT", "0,12"}, {"TotalTTC", "0,12"}, {"TotalTVA", "0,00"}}},
      {"remise sur lignes nulles", 2, {{"Article1", "a"}, {"Montant1", "0"}, {"Remise", "5"}, {"TotalTTC", "80,00"}},
       {{"Pourcentage", ""}, {"TotalTTC", "-5,00"}, {"Remise", "5,00"}}},
      {"ligne vidée de son article", 2,
       {{"Article1", "a"}, {"Montant1", "100"}, {"Quantite2", "1"}, {"Montant2", "50"}, {"PUHT2", "50,00"},
        {"TTC2", "60,00"}},
       {{"PUHT2", ""}, {"TTC2", ""}, {"TotalHT", "100,00"}, {"TotalTTC", "120,00"}, {"Montant2", "50"}}},
      {"bon de commande", 2, {{"Article1", "a"}, {"TypeDocument", "Bon de commande"}},
       {{"Conditions", "A réception"}, {"Etat", ""}}},
      {"proposition", 2, {{"Article1", "a"}, {"TypeDocument", "Proposition commerciale"}}, {{"Conditions", ""}}},
      {"taux nuls réécrits", 2,
       {{"Article1", "a"}, {"Montant1", "100"}, {"TVA1", "0,0"}, {"TotalHT", "100,00"}, {"TotalTTC", "100,00"}},
       {{"TVA1", "0"}, {"TTC1", "100,00"}}},
      {"rien sans type ni article", 2, {{"Montant1", "5"}}, {{"Montant1", "5"}, {"Devise", ""}, {"TotalHT", ""}}},
  };
  for (const Cas& c : cas) {
    // A new state for each case, so that no field survives from the previous one.
    EtatFinance etat;
    for (auto it = c.saisie.begin(); it != c.saisie.end(); ++it) etat.Definir(it.key(), it.value());
    CalculTotaux(etat, Reglages(c.decimales));
    // An expected empty text also covers fields the input never set, such as Devise in the last
    // case.
    for (auto it = c.attendu.begin(); it != c.attendu.end(); ++it)
      EXPECT_EQ(etat.Texte(it.key()), it.value()) << c.nom << " : " << it.key().toStdString();
  }
}

// The second pass reads what the first one wrote, here a quantity now spelled 2.5 and a Remise
// beside its Pourcentage. It must neither rewrite equal values nor take the discount off a second
// time.
TEST(CalculTotaux, UnTourQuiNeChangeRienNEcritRien) {
  EtatFinance etat = Etat({{"Article1", "Conseil"}, {"Quantite1", "2,5"}, {"Montant1", "100"}, {"Article2", "Frais"},
                           {"Montant2", "12,5"}, {"Pourcentage", "10"}});
  CalculTotaux(etat, Reglages(2));
  const int apres = etat.Ecritures();
  CalculTotaux(etat, Reglages(2));
  EXPECT_EQ(etat.Ecritures(), apres);
  // Without a discount the first pass fills in the defaults, and those must not be written again
  // either.
  EtatFinance sansRemise = Etat({{"Article1", "Conseil"}});
  CalculTotaux(sansRemise, Reglages(2));
  const int ensuite = sansRemise.Ecritures();
  CalculTotaux(sansRemise, Reglages(2));
  EXPECT_EQ(sansRemise.Ecritures(), ensuite);
}

TEST(MontantExact, LectureEtArrondis) {
  const struct {
    const char* texte;
    // The amount times one million, so 12,5 is 12500000.
    qint64 millioniemes;
  } lectures[] = {{"1 234,50", 1234500000}, {"1.234,56", 1234000}, {"12,5 €", 12500000}, {"-0,0000005", -1},
                  {"abc", 0},             {"", 0},               {" 7", 7000000}};
  // A point counts as the decimal mark and reading stops at the comma that follows: "1.234,56" is
  // 1,234. Text after the number is ignored, text without a number gives 0, and half a millionth
  // rounds away from zero.
  for (const auto& l : lectures)
    EXPECT_EQ(MontantExact::Lire(QString::fromUtf8(l.texte)).Millioniemes(), l.millioniemes) << l.texte;
  // A tie goes to the even digit: 2,665 gives 2,66 and 2,675 gives 2,68. In binary floating point
  // 2.675 is slightly below the tie and would give 2,67.
  EXPECT_EQ(MontantExact::Lire(QStringLiteral("2,665")).ArrondiPair(2).Texte(), QStringLiteral("2,66"));
  EXPECT_EQ(MontantExact::Lire(QStringLiteral("2,675")).ArrondiPair(2).Texte(), QStringLiteral("2,68"));
  EXPECT_EQ(MontantExact::Lire(QStringLiteral("2,665")).ArrondiLoinDeZero(2).Texte(), QStringLiteral("2,67"));
  // The sign shows the difference between the two roundings: -2,5 goes to the even -2 here and to
  // -3 away from zero.
  EXPECT_EQ(MontantExact::Lire(QStringLiteral("-2,5")).ArrondiPair(0).Texte(), QStringLiteral("-2"));
  EXPECT_EQ(MontantExact::Lire(QStringLiteral("-2,5")).ArrondiLoinDeZero(0).Texte(), QStringLiteral("-3"));
}

}  // namespace
