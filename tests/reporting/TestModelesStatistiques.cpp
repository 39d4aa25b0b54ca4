// The plain models of the statistics screen: its periods and month captions,
// the month column of an event, and the map (cells, zones, the companies a
// click lists, the dots) over a real database.

#include "ImpressionTest.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "reporting/Activite.h"
#include "reporting/Periodes.h"
#include "reporting/Repartition.h"

#include <QSet>

// Pins the results of the date windows, the map and the activity counts with tables of cases and
// small sets of rows. The date functions take today as an argument, so their cases need no clock.
// The database tests insert companies or events through the fixture, run the SQL and bound values
// that a model returns, and compare the rows read back. A zone text such as "Département :69"
// links hovering to clicking: SurvolDeCase yields it and RequeteZone takes it, so both must keep
// one spelling.
TEST(Periodes, AnneeGlissanteEtExercice) {
  struct Cas {
    QDate aujourdhui;
    int premierMois;
    QDate glissante;
    QDate exercice;
  };
  // On 30 May the sliding year opens on 1 June of the year before, but on 31 May it opens on 1
  // July: there is no 31 June, so the start moves one month on. 31 January gives 1 March in the
  // same way. The fiscal year opens in the current calendar year once its first month is reached
  // (month 3 on 15 March 2026 gives 1 March 2026), otherwise in the year before.
  const QList<Cas> cas{
      {QDate(2026, 5, 30), 1, QDate(2025, 6, 1), QDate(2026, 1, 1)},
      {QDate(2026, 5, 31), 1, QDate(2025, 7, 1), QDate(2026, 1, 1)},
      {QDate(2026, 1, 31), 1, QDate(2025, 3, 1), QDate(2026, 1, 1)},
      {QDate(2026, 3, 15), 3, QDate(2025, 4, 1), QDate(2026, 3, 1)},
      {QDate(2026, 3, 11), 9, QDate(2025, 4, 1), QDate(2025, 9, 1)},
      // September in March across a 29 February: 365 days back is the 2nd.
      {QDate(2028, 3, 11), 9, QDate(2027, 4, 1), QDate(2027, 9, 2)},
      {QDate(2026, 3, 11), 12, QDate(2025, 4, 1), QDate(2025, 12, 1)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.aujourdhui.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.premierMois));
    EXPECT_EQ(Periodes::DebutAnneeGlissante(c.aujourdhui), c.glissante);
    EXPECT_EQ(Periodes::DebutExercice(c.premierMois, c.aujourdhui), c.exercice);
  }
}

TEST(Periodes, LegendesDesMois) {
  // The captions run from the month after the given date to its own month, so 11 March puts AVR
  // first and MAR last. JUI stands for both June and July: a caption cannot serve as a key, only
  // its position tells the month.
  EXPECT_EQ(Periodes::LegendesMois(QDate(2026, 3, 11)).join(u' '), QStringLiteral("AVR MAI JUI JUI AOU SEP OCT NOV DEC JAN FEV MAR"));
  EXPECT_EQ(Periodes::LegendesMois(QDate(2026, 8, 1)).join(u' '), QStringLiteral("SEP OCT NOV DEC JAN FEV MAR AVR MAI JUI JUI AOU"));
  EXPECT_EQ(Periodes::LegendesMois(QDate(2026, 12, 31)).join(u' '), QStringLiteral("JAN FEV MAR AVR MAI JUI JUI AOU SEP OCT NOV DEC"));
}

using StatistiquesTest = ImpressionTest;

TEST_F(StatistiquesTest, LePremierMoisNulOuIlliliteDevientUn) {
  struct Cas {
    const char* texte;
    int mois;
    const char* ecrit;
  };
  // Reading the month also repairs the stored setting: an empty, zero or unreadable text is
  // rewritten as "1", which is why the text is compared after the call. " 4 " reads as 4 and stays
  // as typed, spaces included.
  for (const Cas& c : {Cas{"", 1, "1"}, {"0", 1, "1"}, {"abc", 1, "1"}, {"9", 9, "9"}, {" 4 ", 4, " 4 "}}) {
    SCOPED_TRACE(c.texte);
    ASSERT_TRUE(Principale::Public.DefinirTexte(QStringLiteral("PremierMois"), QString::fromUtf8(c.texte)));
    EXPECT_EQ(Periodes::LirePremierMois(), c.mois);
    EXPECT_EQ(Principale::Texte(QStringLiteral("PremierMois")), QString::fromUtf8(c.ecrit));
  }
}

TEST(Activite, IndiceMois) {
  const QDate aujourdhui(2026, 3, 11);
  struct Cas {
    const char* date;
    int indice;
  };
  // Position 12 is today's month and 0 the same month a year earlier: from March 2026, February
  // gives 11 and September 2025 gives 6. -1 covers both a date before that span (February 2025)
  // and one that cannot be read, such as 30 February, so a caller cannot tell them apart. A later
  // month goes past 12 and must be bounded before it is used as a column.
  for (const Cas& c : {Cas{"2026-02-28 10:00:00", 11}, {"2025-09-30 00:00:00", 6}, {"2025-03-15 09:00:00", 0},
                       {"2025-02-20 09:00:00", -1}, {"2026-04-02 09:00:00", 13}, {"2026-03-01 00:00:00", 12},
                       {"2030-01-01 00:00:00", 59}, {"28/02/2026", 11}, {"pas une date", -1}, {"", -1},
                       {"2026-02-30 10:00:00", -1}}) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(Activite::IndiceMois(aujourdhui, QString::fromUtf8(c.date)), c.indice);
  }
}

TEST(Repartition, CasesEtZones) {
  EXPECT_EQ(Repartition::CaseDuPoint(2500, 3500), (Repartition::Case{11, 11}));
  EXPECT_EQ(Repartition::CaseDuPoint(599, 1599), (Repartition::Case{-1, -1}));
  EXPECT_EQ(Repartition::Zones().size(), 104);
  struct Cas {
    Repartition::Case place;
    const char* texte;
    const char* periode;
  };
  // The text is the zone key and the period is the caption shown. When a cell has no zone, or its
  // zone has no name, the caption passed in comes back unchanged, here "avant".
  const QList<Cas> cas{{{11, 11}, "Département :69", "Rhône (69)"},
                       {{9, 7}, "Département :94", "Val-de-Marne (94)"},
                       {{9, 6}, "Ile de France", "Ile de France"},
                       {{14, 10}, "Département :CH", "Suisse"},
                       {{13, 6}, "Département :LU", "Luxembourg"},
                       {{11, 4}, "Département :BE", "Belgique"},
                       // No name for 04: the line keeps what it showed.
                       {{13, 13}, "Département :04", "avant"},
                       {{5, 2}, "Département :1G", "avant"},
                       {{0, 0}, "", "avant"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.place.Cle().toStdString());
    const Repartition::Survol survol = Repartition::SurvolDeCase(c.place, QStringLiteral("avant"));
    EXPECT_EQ(survol.texte, QString::fromUtf8(c.texte));
    EXPECT_EQ(survol.periode, QString::fromUtf8(c.periode));
  }
}

TEST_F(StatistiquesTest, LeClicSurUneZoneListeSesSocietesParVille) {
  // The postcode with an apostrophe is there to show that such a company is still found by its
  // first two characters.
  for (const auto& [nom, cp, ville] : {std::tuple{"LYON SA", "69001", "Lyon"}, {"VILLEURBANNE", "69100", "Villeurbanne"},
                                       {"BRON", "69500", "Bron"}, {"PARIS", "75001", "Paris"}, {"BOULOGNE", "92100", "Boulogne"},
                                       {"EVRY", "91000", "Evry"}, {"CRETEIL", "94000", "Créteil"}, {"CERGY", "95000", "Cergy"},
                                       {"MEAUX", "77100", "Meaux"}, {"GENEVE", "CH1200", "Genève"}, {"L'APOSTROPHE", "69'01", "Lyon 2"}})
    Societe(QString::fromUtf8(nom), {{"CP", QString::fromUtf8(cp)}, {"Ville", QString::fromUtf8(ville)}});
  const auto Noms = [this](const QString& zone) {
    const Repartition::Requete requete = Repartition::RequeteZone(zone);
    QStringList noms;
    for (Enregistrements e = base->OuvrirEnregistrements(requete.sql, requete.parametres); !e.EstFin(); e.Suivant())
      noms << e.Texte(QStringLiteral("RaisonSociale"));
    return noms;
  };
  // Rows come in order of city, not of company: Bron, Lyon, Lyon 2, Villeurbanne. A sort by name
  // would put L'APOSTROPHE before LYON SA.
  EXPECT_EQ(Noms(QStringLiteral("Département :69")), (QStringList{"BRON", "LYON SA", "L'APOSTROPHE", "VILLEURBANNE"}));
  // The regional zone takes 75, 77, 92 and 95 here. Créteil is absent because 94 has a cell and a
  // zone of its own, and Evry (91) is not listed either.
  EXPECT_EQ(Noms(QStringLiteral("Ile de France")), (QStringList{"BOULOGNE", "CERGY", "MEAUX", "PARIS"}));
  EXPECT_EQ(Noms(QStringLiteral("Département :CH")), QStringList{"GENEVE"});
  EXPECT_EQ(Noms(QStringLiteral("Département :94")), QStringList{"CRETEIL"});
  // A quote inside the zone text must end in an empty list, not in broken SQL.
  EXPECT_EQ(Noms(QStringLiteral("Département :9'")), QStringList());
}

TEST_F(StatistiquesTest, UnPointParCodePostalEtCategorie) {
  // A and B share postcode and category and so make one row, C differs by category, and E has no
  // postcode and gives none.
  for (const auto& [nom, cp, categorie] : {std::tuple{"A", "69001", "Client"}, {"B", "69001", "Client"}, {"C", "69001", "Prospect"},
                                           {"D", "20090", "Client"}, {"E", "", "Client"}, {"F", "75001", "CLIENTS VIP"}})
    Societe(QString::fromUtf8(nom), {{"CP", QString::fromUtf8(cp)}, {"Categorie", QString::fromUtf8(categorie)}});
  QList<std::pair<QString, QString>> lignes;
  for (Enregistrements e = base->OuvrirEnregistrements(Repartition::RequetePoints()); !e.EstFin(); e.Suivant())
    lignes.append({e.Texte(QStringLiteral("cpbis")), e.Texte(QStringLiteral("Categorie"))});
  EXPECT_EQ(lignes.size(), 4);  // 69001 twice, 20090, 75001
  // A fixed seed makes the scatter repeatable, while the bounds below hold for any draw within the
  // spread.
  std::mt19937 hasard(42);
  const QList<Repartition::Point> points = Repartition::Points(lignes, hasard);
  ASSERT_EQ(points.size(), 3);  // Corsica (20) has no cell
  int clients = 0;
  for (const Repartition::Point& point : points) {
    clients += point.client ? 1 : 0;
    // Within the spread of its cell's dot.
    const bool paris = point.haut < 1.03 * (170 * 7 - 380) + 30;
    // The two cells are far apart in height: the Paris dot starts at 1.03 * 750 = 772.5 and the
    // Lyon dots at 1.03 * 1490 = 1534.7, so the limit of 864.3 used for paris separates them.
    const double x = paris ? 170 * 9 - 105 : 170 * 11 - 105;
    const double y = paris ? 1.03 * (170 * 7 - 380 - 60) : 1.03 * (170 * 11 - 380);
    EXPECT_GE(point.gauche, x);
    EXPECT_LT(point.gauche, x + 24);
    EXPECT_GE(point.haut, y);
    EXPECT_LT(point.haut, y + 24);
  }
  // "Client" in 69001 and "CLIENTS VIP" in 75001 both count as clients, whatever the case or the
  // words that follow; the prospect does not.
  EXPECT_EQ(clients, 2);
  EXPECT_EQ(Repartition::Remplissage(true), QColor(224, 96, 0));
  EXPECT_EQ(Repartition::Bordure(false), QColor(51, 85, 170));
}

TEST(Repartition, AuPlus299Points) {
  QList<std::pair<QString, QString>> lignes;
  // Each row has its own category and all postcodes begin with 69, so 300 dots compete for one
  // cell and only the cap can reduce them.
  for (int i = 0; i < 300; ++i) lignes.append({QStringLiteral("69%1").arg(i % 10) + QStringLiteral("00"), QStringLiteral("C%1").arg(i)});
  std::mt19937 hasard(7);
  const QList<Repartition::Point> points = Repartition::Points(lignes, hasard);
  EXPECT_EQ(points.size(), 299);
  // Beyond the 100th dot the spread is 120 twips.
  double plusGrand = 0;
  for (const Repartition::Point& point : points) plusGrand = std::max(plusGrand, point.gauche - (170 * 11 - 105));
  EXPECT_LT(plusGrand, 121);
  // The lower bound proves that the wide spread is in use: with the first dots' spread of 24, no
  // offset could pass 100.
  EXPECT_GT(plusGrand, 100);
}

// The activity of one user over the 365 days before Wednesday 11/03/2026
// 12:00, counted for the ticked types only.
TEST_F(StatistiquesTest, LActiviteDUnUtilisateurParMois) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  for (const auto& [date, detail, qui] : {std::tuple{"2026-03-02 10:00:00", "Appel de M. Durand", "d'Estaing"},
                                          {"2026-03-03 10:00:00", "Appel de Mme Durand", "d'Estaing"},
                                          {"2026-02-03 10:00:00", "Visite du site", "d'Estaing"},
                                          {"2025-03-20 10:00:00", "Appel de M. Dupont", "d'Estaing"},   // column 0
                                          {"2025-03-05 10:00:00", "Appel ancien", "d'Estaing"},         // beyond 365 days
                                          {"2026-04-02 10:00:00", "Appel prévu", "d'Estaing"},          // a later month
                                          {"2030-01-01 00:00:00", "Appel sans date", "d'Estaing"},      // undated
                                          {"2026-03-04 10:00:00", "Appel de martin", "martin"}})
    Evenement(acme, QString::fromUtf8(date), QString::fromUtf8(detail), {{"Utilisateur", QString::fromUtf8(qui)}});
  const QDateTime maintenant = Horloge::Maintenant();
  const Activite::Compteurs appels =
      Activite::Compter(*base, QStringLiteral("d'Estaing"), {QStringLiteral("Contact téléphonique")}, maintenant);
  Activite::Compteurs attendus{};
  // The two Durand calls fall in March 2026, column 12, and the Dupont call in March 2025, column
  // 0. Comparing the whole set also proves that the old, later, undated and other user's events
  // land in no column.
  attendus[12] = 2;
  attendus[0] = 1;
  EXPECT_EQ(appels, attendus);
  // The scale is the tallest column but not less than 10, so a peak of 2 still gives 10 and a peak
  // of 14 gives 14.
  EXPECT_EQ(Activite::Echelle(appels), 10);
  const Activite::Compteurs deux = Activite::Compter(
      *base, QStringLiteral("d'Estaing"), {QStringLiteral("Contact téléphonique"), QStringLiteral("Rendez-vous / Entretien")}, maintenant);
  EXPECT_EQ(deux[11], 1);
  // With no type ticked, nothing is counted; an empty list does not mean every type.
  EXPECT_EQ(Activite::Compter(*base, QStringLiteral("d'Estaing"), {}, maintenant), Activite::Compteurs{});
  Activite::Compteurs grand{};
  grand[0] = 14;
  grand[5] = 3;
  EXPECT_EQ(Activite::Echelle(grand), 14);  // column 0 can set the scale
  // A custom type is added to the nine fixed ones, and a blank one adds nothing.
  EXPECT_EQ(Activite::TypesDActions(QStringLiteral("Salon")).size(), 10);
  EXPECT_EQ(Activite::TypesDActions(QStringLiteral("  ")).size(), 9);
  // The month behind a bar, every type.
  const Activite::Requete mars = Activite::RequeteMois(QStringLiteral("d'Estaing"), 3, 2026);
  QStringList details;
  for (Enregistrements e = base->OuvrirEnregistrements(mars.sql, mars.parametres); !e.EstFin(); e.Suivant())
    details << e.Texte(QStringLiteral("Detail"));
  // Sorted here so that the check does not depend on the order of the query. The call of 20 March
  // 2025 is missing because the year counts as well as the month.
  details.sort();
  EXPECT_EQ(details, (QStringList{"Appel de M. Durand", "Appel de Mme Durand"}));
}
