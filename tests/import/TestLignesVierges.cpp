// The blank new row of the import writers and the look-ups they make, on a
// real database: blanks by column kind in table order, values given in
// place of the blanks, and an index under every look-up.

#include "BaseTest.h"
#include "core/Schema.h"
#include "import/LignesVierges.h"

#include <gtest/gtest.h>

namespace {
class LignesViergesTest : public BaseTest {};
}  // namespace

// Only the company name is given; the other columns read back show the blank of their kind: empty
// text, 0 for numbers, 1899-12-30 00:00:00 for the two dates. DtMAJ comes back empty and not as
// that date. The name carries an apostrophe, accents and guillemets, which must be stored
// unchanged.
TEST_F(LignesViergesTest, UneSocieteVierge) {
  // The last argument decides where the column list starts: with 1 it opens on RaisonSociale here,
  // with 2 on Nom for Contacts. The check on the first name would catch a change in the order of
  // the table.
  const auto colonnes = LignesVierges::ColonnesVierges(*base, QStringLiteral("Societes"), 1);
  ASSERT_FALSE(colonnes.isEmpty());
  EXPECT_EQ(colonnes.front().nom, QStringLiteral("RaisonSociale"));
  ASSERT_TRUE(LignesVierges::InsererVierge(*base, QStringLiteral("Societes"), colonnes,
                                           {{QStringLiteral("RaisonSociale"), QStringLiteral("L'ÉTÉ « À CÔTÉ »")}}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, Ville, CA, Effectif, DateCreation, DateClient, Free5, DtMAJ "
                                  "FROM Societes")),
            QStringList{QStringLiteral("L'ÉTÉ « À CÔTÉ »||0|0|1899-12-30 00:00:00|1899-12-30 00:00:00|0|")});
}

TEST_F(LignesViergesTest, UnContactVierge) {
  const auto colonnes = LignesVierges::ColonnesVierges(*base, QStringLiteral("Contacts"), 2);
  ASSERT_FALSE(colonnes.isEmpty());
  EXPECT_EQ(colonnes.front().nom, QStringLiteral("Nom"));
  // Values may be numbers or text: NumSoc is passed as the integer 7, next to a name with an
  // apostrophe.
  ASSERT_TRUE(LignesVierges::InsererVierge(*base, QStringLiteral("Contacts"), colonnes,
                                           {{QStringLiteral("NumSoc"), 7}, {QStringLiteral("Nom"), QStringLiteral("O'Neil")}}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Nom, Prenom, Titre, Email FROM Contacts")),
            QStringList{QStringLiteral("7|O'Neil|||")});
  // A value the column refuses fails the insert, nothing is half-written.
  EXPECT_FALSE(LignesVierges::InsererVierge(*base, QStringLiteral("Contacts"), colonnes,
                                            {{QStringLiteral("NumSoc"), 7}, {QStringLiteral("Titre"), QStringLiteral("Madame")}}));
  // Still the one row from the insert that worked, so the refused one left nothing behind.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Contacts")), QStringList{QStringLiteral("1")});
}

// Asks SQLite how it would run each look-up, without running it. An import repeats these searches,
// and one without an index would read the whole table every time. A look-up whose WHERE clause
// changes should be changed here too.
TEST_F(LignesViergesTest, ChaqueRechercheDesImportsAUnIndex) {
  const char* recherches[] = {
      "SELECT Num FROM Societes WHERE RaisonSociale = ?",
      "SELECT Num FROM Contacts WHERE Email = ?",
      "SELECT Num FROM Contacts WHERE Nom = ? AND Prenom = ?",
      "SELECT Num FROM Finance WHERE TotalTTC = ? AND DateCreation = ? AND Article1 = ? AND NumSoc = ?",
  };
  for (const char* sql : recherches) {
    QStringList plan;
    const QString texte = QLatin1String(sql);
    QVariantList parametres;
    // Binds one value per question mark, four for the Finance query. The value itself does not
    // matter, as no row is compared.
    for (qsizetype i = 0; i < texte.count(u'?'); ++i) parametres << QStringLiteral("x");
    Enregistrements lignes = base->OuvrirEnregistrements(QStringLiteral("EXPLAIN QUERY PLAN ") + texte, parametres);
    // A query that fails to open skips the loop and leaves the plan empty, which the ASSERT below
    // reports with the SQL text.
    for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) plan << lignes.Texte(QStringLiteral("detail"));
    ASSERT_FALSE(plan.isEmpty()) << sql;
    // The spaces around INDEX let both "USING INDEX" and "USING COVERING INDEX" match.
    EXPECT_TRUE(plan.join(u' ').contains(QStringLiteral(" INDEX "))) << sql << " " << plan.join(u' ').toStdString();
    // Needed besides the check above: a plan such as "SCAN ... USING INDEX" names an index but
    // still walks all of it.
    EXPECT_FALSE(plan.join(u' ').startsWith(QStringLiteral("SCAN"))) << sql;
  }
}
