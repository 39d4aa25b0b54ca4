// The monthly series of the statistics screen over a real database, the
// clock on Wednesday 11/03/2026 12:00 and the sliding year from 01/04/2025.

#include "ImpressionTest.h"
#include "core/Horloge.h"
#include "reporting/SerieMensuelle.h"

using namespace SerieMensuelle;

// Feeds companies and finance documents into a real database and checks the twelve monthly bars,
// the two totals, the filters and the list behind a bar. Serie calls Calculer with the fixed
// window start and the stopped clock; a test that needs another "now" calls Calculer itself. Bars
// are read from position 1, April 2025, to position 12, March 2026. Totals are added to whatever
// the caller passes in, so a test wanting fresh figures must hand over a new Totaux.
class SerieMensuelleTest : public ImpressionTest {
 protected:
  void Document(const char* type, const char* date, double ht, const QVariant& etat, const QVariantMap& autres = {}) {
    QVariantMap champs = autres;
    // The fixed columns are inserted after the extra ones, so they win when both name the same
    // column.
    champs.insert(QStringLiteral("NumSoc"), 1);
    champs.insert(QStringLiteral("TypeDocument"), QString::fromUtf8(type));
    champs.insert(QStringLiteral("DateCreation"), QString::fromUtf8(date));
    champs.insert(QStringLiteral("TotalHT"), ht);
    champs.insert(QStringLiteral("Etat"), etat);
    Inserer(QStringLiteral("Finance"), champs);
  }
  Valeurs Serie(int serie, const Filtres& filtres = {}, int premierMois = 1, Totaux* totaux = nullptr) {
    Totaux local;
    // Without a Totaux from the caller, the sums go into a local one and are dropped.
    return Calculer(*base, serie, debut, Horloge::Maintenant(), premierMois, filtres, totaux ? *totaux : local);
  }
  const QDate debut{2025, 4, 1};
};

TEST_F(SerieMensuelleTest, LesNouveauxClientsParMois) {
  for (const auto& [date, proprietaire] : {std::pair{"2026-03-05 10:00:00", "martin"}, {"2026-03-25 10:00:00", "paul"},
                                           {"2026-04-05 10:00:00", "martin"},  // beyond now + 20 days
                                           {"2025-04-01 00:00:00", "martin"},  // the window start itself
                                           {"2025-04-01 10:00:00", "martin"}, {"2025-09-15 10:00:00", "d'Estaing"}})
    Societe(QStringLiteral("S"), {{"DateClient", QString::fromUtf8(date)}, {"Proprietaire", QString::fromUtf8(proprietaire)},
                                  {"DateCreation", "2025-03-01 10:00:00"}});
  Totaux totaux;
  const Valeurs tous = Serie(0, {}, 9, &totaux);
  // The window ends 20 days after now, at noon on 31 March, so 25 March counts and 5 April does
  // not. Its start is excluded: midnight on 1 April 2025 is left out, ten o'clock that day is
  // kept.
  EXPECT_EQ(tous[12], 2);
  EXPECT_EQ(tous[1], 1);
  EXPECT_EQ(tous[6], 1);
  EXPECT_EQ(totaux.unAn, 4);
  // September (position 6) to March.
  EXPECT_EQ(totaux.exercice, 3);
  EXPECT_EQ(Serie(0, {.utilisateur = QStringLiteral("d'Estaing")})[6], 1);
  EXPECT_EQ(Serie(0, {.utilisateur = QStringLiteral("martin")})[12], 1);
  // Comparing two users adds both series to the totals.
  Totaux deux;
  (void)Serie(0, {.utilisateur = QStringLiteral("Tous")}, 1, &deux);
  (void)Serie(0, {.utilisateur = QStringLiteral("martin")}, 1, &deux);
  // "Tous" filters nothing and brings 4, martin brings 2.
  EXPECT_EQ(deux.unAn, 6);
}

TEST_F(SerieMensuelleTest, LeMoisSuivantTombeDansLaPlusAncienneBarre) {
  Societe(QStringLiteral("S"), {{"DateClient", "2026-04-10 10:00:00"}});
  Totaux totaux;
  // With now at 25 March the window reaches 14 April, so 10 April 2026 is inside. Bars are found
  // by month number without the year, so it joins April 2025 in position 1.
  const Valeurs valeurs = Calculer(*base, 0, debut, QDateTime(QDate(2026, 3, 25), QTime(12, 0)), 1, {}, totaux);
  EXPECT_EQ(valeurs[1], 1);
}

TEST_F(SerieMensuelleTest, FacturesEtPropositions) {
  Document("Facture", "2026-02-10 10:00:00", 100, QStringLiteral("Emise"));
  Document("Facture", "2026-02-11 10:00:00", 50, QStringLiteral("Annulée"));
  Document("Facture", "2026-02-12 10:00:00", 30, QVariant());
  Document("Devis", "2026-02-13 10:00:00", 70, QStringLiteral("Emis"));
  Document("Facture pro format", "2026-02-14 10:00:00", 1000, QStringLiteral("Emise"));
  Document("Facture", "2025-04-01 00:00:00", 999, QStringLiteral("Emise"));  // the window start
  struct Cas {
    int serie;
    qint64 fevrier;
  };
  // Series 2 sums invoices but leaves out the cancelled one and the one with no state, giving 100.
  // Series 3 counts all three, and series 6 averages all three: (100 + 50 + 30) / 3 = 60. Series
  // 4, 5 and 7 do the same for the single quote. The pro forma type matches neither group.
  for (const Cas& c : {Cas{2, 100}, {3, 3}, {4, 70}, {5, 1}, {6, 60}, {7, 70}}) {
    SCOPED_TRACE(Legende(c.serie).toStdString());
    Totaux totaux;
    const Valeurs valeurs = Serie(c.serie, {}, 1, &totaux);
    EXPECT_EQ(valeurs[11], c.fevrier);
    EXPECT_EQ(totaux.unAn, c.fevrier);
  }
}

TEST_F(SerieMensuelleTest, LesMoyennesSontArrondiesEtLesTotauxLeursSommes) {
  // Each pair is a month number and a value; with March as current month, 3 goes to position 12
  // and 8 to position 5.
  QList<std::pair<int, double>> lignes{{2, 2.5}, {3, 3.5}, {9, 7.9}, {8, 1.2}};
  Totaux totaux;
  const Valeurs valeurs = Repartir(lignes, 3, 9, totaux);
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(valeurs[11], 2);
  EXPECT_EQ(valeurs[12], 4);
  EXPECT_EQ(valeurs[6], 8);
  EXPECT_EQ(valeurs[5], 1);
  // Totals cut each value down before adding it, so 3.5 counts as 3 and 7.9 as 7. They can
  // therefore differ from the sum of the bars, here 13 against 15.
  EXPECT_EQ(totaux.unAn, 2 + 3 + 7 + 1);
  // August comes before the September start and is left out.
  EXPECT_EQ(totaux.exercice, 2 + 3 + 7);
}

TEST_F(SerieMensuelleTest, ProduitEtTermeFiltrentLesLignesDArticles) {
  Document("Facture", "2026-02-10 10:00:00", 100, QStringLiteral("Emise"), {{"Article1", "Main d'œuvre"}, {"Utilisateur", "martin"}});
  Document("Facture", "2026-02-11 10:00:00", 40, QStringLiteral("Emise"), {{"Article2", "Licence 100%"}, {"Utilisateur", "paul"}});
  Document("Facture", "2026-02-12 10:00:00", 7, QStringLiteral("Emise"), {{"Article1", "Licence 1000"}, {"Utilisateur", "paul"}});
  struct Cas {
    const char* nom;
    Filtres filtres;
    qint64 fevrier;
  };
  // The percent sign is matched as a plain character: as a wildcard, "100%" would also catch
  // "Licence 1000" and give 47. The product is found in Article2 as well as Article1. When product
  // and term are both set the term is ignored; applying both would match no row and give 0.
  for (const Cas& c : {Cas{"tous", {}, 147}, {"utilisateur", {.utilisateur = QStringLiteral("paul")}, 47},
                       {"produit", {.produit = QStringLiteral("Licence 100%")}, 40},
                       {"terme à apostrophe", {.terme = QStringLiteral("d'œuvre")}, 100},
                       {"terme à joker", {.terme = QStringLiteral("100%")}, 40},
                       {"le produit l'emporte", {.produit = QStringLiteral("Licence 1000"), .terme = QStringLiteral("œuvre")}, 7}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Serie(2, c.filtres)[11], c.fevrier);
  }
  // The companies' series take no product.
  EXPECT_TRUE(Conditions(1, {.produit = QStringLiteral("Licence 1000")}).sql.isEmpty());
  EXPECT_TRUE(EstSerieSocietes(0) && EstSerieSocietes(1) && EstSerieSocietes(8) && !EstSerieSocietes(2));
}

TEST_F(SerieMensuelleTest, LeDetailDUnMois) {
  const qint64 acme = Societe(QStringLiteral("ACME"), {{"DateClient", "2026-02-05 10:00:00"}, {"Proprietaire", "martin"}});
  Societe(QStringLiteral("BETA"), {{"DateClient", "2026-01-05 10:00:00"}, {"Proprietaire", "martin"}});
  Inserer(QStringLiteral("Finance"), {{"NumSoc", acme}, {"TypeDocument", "Facture"}, {"DateCreation", "2026-02-10 10:00:00"},
                                      {"Etat", "Annulée"}, {"Article1", "Licence"}});
  const auto Lignes = [this](const Requete& requete) {
    QStringList lignes;
    Enregistrements e = base->OuvrirEnregistrements(requete.sql, requete.parametres);
    // A failed query could also yield no rows, and the empty list expected for series 5 would then
    // pass for the wrong reason.
    EXPECT_FALSE(e.Erreur().EstErreur()) << e.Erreur().description.toStdString();
    for (; !e.EstFin(); e.Suivant()) lignes << e.Texte(QStringLiteral("RaisonSociale"));
    return lignes;
  };
  // BETA became a client in January, so only the month keeps it out of this list.
  EXPECT_EQ(Lignes(RequeteDetail(0, 2, debut, Horloge::Maintenant(), {.utilisateur = QStringLiteral("martin")})), QStringList{"ACME"});
  EXPECT_EQ(Lignes(RequeteDetail(3, 2, debut, Horloge::Maintenant(), {})), QStringList{"ACME"});
  // The list behind the amount series still shows the cancelled invoice, although its bar does not
  // add it.
  EXPECT_EQ(Lignes(RequeteDetail(2, 2, debut, Horloge::Maintenant(), {})), QStringList{"ACME"});
  EXPECT_EQ(Lignes(RequeteDetail(5, 2, debut, Horloge::Maintenant(), {})), QStringList());
  const Requete produits = RequeteProduits(Horloge::Maintenant());
  Enregistrements e = base->OuvrirEnregistrements(produits.sql, produits.parametres);
  // Only checks that the statement runs; its rows are not compared.
  EXPECT_FALSE(e.Erreur().EstErreur());
}
