// The key figures and top lists of the statistics screen over a real
// database.

#include "ImpressionTest.h"
#include "core/Horloge.h"
#include "reporting/ChiffresCles.h"

// Fills the Finance and Societes tables, then compares the computed figures and the article and
// client tops with totals worked out by hand. The figures depend on two start dates: a rolling one
// and the later start of the financial year, so a document of May 2025 counts in the first period
// and not in the second. The tops return rows already formatted as text, largest amount first,
// which is why the expected values are strings.
class ChiffresClesTest : public ImpressionTest {
 protected:
  qint64 Document(const QVariantMap& champs) { return Inserer(QStringLiteral("Finance"), champs); }
  const QDate glissante{2025, 4, 1};
  const QDate exercice{2026, 1, 1};
};

TEST_F(ChiffresClesTest, LesChiffresDesDeuxPeriodes) {
  const qint64 acme = Societe(QStringLiteral("ACME"), {{"DateCreation", "2025-06-01 00:00:00"}, {"DateClient", "2026-02-01 00:00:00"}});
  Societe(QStringLiteral("BETA"), {{"DateCreation", "2026-02-01 00:00:00"}});
  // Created on the first day at midnight: not counted.
  Societe(QStringLiteral("GAMMA"), {{"DateCreation", "2025-04-01 00:00:00"}});
  struct Facture {
    const char* type;
    const char* date;
    double ht;
    double ttc;
    QVariant regle;
    const char* etat;
  };
  // Each row tests one rule. A partly paid invoice and one with a NULL payment are both still
  // owed, a settled or cancelled one is not, and pro forma invoices and quotes stay out of these
  // figures. Their amounts are large so that a wrong inclusion shows at once.
  for (const Facture& f : {Facture{"Facture", "2025-05-10 00:00:00", 1000, 1200, 600.0, "Emise"},     // partly paid
                           Facture{"Facture", "2026-02-10 00:00:00", 500, 600, QVariant(), "Emise"},  // paid nothing, NULL
                           Facture{"Facture", "2026-02-11 00:00:00", 300, 360, 360.0, "Payée"},
                           Facture{"Facture", "2026-02-12 00:00:00", 70, 84, 0.0, "Annulée"},
                           Facture{"Facture pro format", "2026-02-13 00:00:00", 9000, 10800, 0.0, "Emise"},
                           Facture{"Devis", "2026-02-14 00:00:00", 8000, 9600, 0.0, "Emis"}})
    Document({{"NumSoc", acme}, {"TypeDocument", f.type}, {"DateCreation", f.date}, {"TotalHT", f.ht}, {"TotalTTC", f.ttc},
              {"MontantRegle", f.regle}, {"Etat", f.etat}});
  const QMap<int, QString> figures = ChiffresCles::Calculer(*base, glissante, exercice);
  // Turnover 0 is 1000 + 500 + 300 + 70 = 1870, the cancelled invoice included; from January it is
  // 870 (figure 5). Amounts owed are 1000 + 500 = 1500 (figure 3) and 500 from January (figure 8):
  // the partly paid invoice counts for its whole amount before tax, not for the remainder. Figures
  // 1 and 6 count companies created, 2 and 7 those that became clients. Number 4 has no entry.
  const QMap<int, QString> attendues{{0, "1870"}, {1, "2"}, {2, "1"}, {3, "1500"}, {5, "870"}, {6, "1"}, {7, "1"}, {8, "500"}};
  EXPECT_EQ(figures, attendues);
}

TEST_F(ChiffresClesTest, UneSommeSurRienLaisseLeChiffre) {
  const QMap<int, QString> figures = ChiffresCles::Calculer(*base, glissante, exercice);
  // Over an empty database the counts give 0, but the sums leave their number out of the map, so a
  // reader must allow for a missing key.
  EXPECT_EQ(figures, (QMap<int, QString>{{1, "0"}, {2, "0"}, {6, "0"}, {7, "0"}}));
  EXPECT_FALSE(ChiffresCles::RequeteChiffre(4, glissante, exercice));
  EXPECT_FALSE(ChiffresCles::RequeteChiffre(9, glissante, exercice));
}

TEST_F(ChiffresClesTest, LeTopDesArticlesAdditionneLesLignesEgales) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Document({{"NumSoc", acme}, {"TypeDocument", "Facture"}, {"Article1", "Licence"}, {"Montant1", 100}, {"Quantite1", 2},
            {"Article3", "Formation d'une journée"}, {"Montant3", 10.25}, {"Quantite3", 1}});
  // Here a pro forma invoice does count, unlike in the key figures. The article may sit in any of
  // the slots used, "licence" in lower case is a different article, and a name made of spaces is
  // skipped.
  Document({{"NumSoc", acme}, {"TypeDocument", "Facture pro format"}, {"Article3", "Licence"}, {"Montant3", 50}, {"Quantite3", 4},
            {"Article1", "licence"}, {"Montant1", 1}, {"Quantite1", 1}, {"Article2", "  "}, {"Montant2", 5}, {"Quantite2", 1}});
  Document({{"NumSoc", acme}, {"TypeDocument", "Devis"}, {"Article1", "Licence"}, {"Montant1", 1000}, {"Quantite1", 1}});
  struct Cas {
    const char* nom;
    QString format;
    QStringList lignes;
  };
  // Licence gives 100 x 2 + 50 x 4 = 400; the quote's 1000 is left out. Without a format the
  // trailing zeros go, with "0.00" two decimals are kept.
  for (const Cas& c : {Cas{"général", QString(), {"Licence|400", "Formation d'une journée|10,25", "licence|1"}},
                       Cas{"deux décimales", QStringLiteral("0.00"), {"Licence|400,00", "Formation d'une journée|10,25", "licence|1,00"}}}) {
    SCOPED_TRACE(c.nom);
    QStringList lignes;
    for (const ChiffresCles::LigneTop& ligne : ChiffresCles::Articles(*base, c.format)) lignes << ligne.texte + u'|' + ligne.montant;
    EXPECT_EQ(lignes, c.lignes);
  }
  // The merge of a row already listed reads either decimal separator.
  QList<ChiffresCles::LigneTop> lignes;
  ChiffresCles::AjouterLigneArticle(lignes, 0, QStringLiteral("A"), QStringLiteral("10,5"), QString());
  ChiffresCles::AjouterLigneArticle(lignes, 1, QStringLiteral("A"), QStringLiteral("2.25"), QString());
  ChiffresCles::AjouterLigneArticle(lignes, 2, QStringLiteral(" "), QStringLiteral("3"), QString());
  // 10,5 and 2.25 add up to 12,75 on one row, and the blank name adds none.
  ASSERT_EQ(lignes.size(), 1);
  EXPECT_EQ(lignes.first().montant, QStringLiteral("12,75"));
}

TEST_F(ChiffresClesTest, LeTopDesClientsDes365DerniersJours) {
  const qint64 acme = Societe(QStringLiteral("L'ATELIER & <Fils>"));
  const qint64 beta = Societe(QStringLiteral("BETA"));
  Document({{"NumSoc", acme}, {"TypeDocument", "Facture"}, {"DateCreation", "2026-03-01 00:00:00"}, {"TotalHT", 100}});
  // One day too old: counting back 365 days from 11 March 2026 gives 11 March 2025, so these 5000
  // drop out, while the invoice of the 12th below stays in.
  Document({{"NumSoc", acme}, {"TypeDocument", "Facture"}, {"DateCreation", "2025-03-10 00:00:00"}, {"TotalHT", 5000}});
  Document({{"NumSoc", beta}, {"TypeDocument", "Facture pro format"}, {"DateCreation", "2025-03-12 00:00:00"}, {"TotalHT", 250.5}});
  QStringList lignes;
  for (const ChiffresCles::LigneTop& ligne : ChiffresCles::Clients(*base, Horloge::Maintenant(), QString()))
    lignes << QString::number(ligne.numero) + u'|' + ligne.texte + u'|' + ligne.montant;
  // BETA comes first with 250,5 against 100. The names are returned raw, with & and < unescaped,
  // so whoever puts them in a page has to escape them.
  EXPECT_EQ(lignes, (QStringList{QStringLiteral("%1|BETA|250,5").arg(beta), QStringLiteral("%1|L'ATELIER & <Fils>|100").arg(acme)}));
  // Figure 8 has a printable list and figure 1 has none, so callers must test the optional before
  // using it.
  const std::optional<ChiffresCles::Impression> creances = ChiffresCles::ImpressionChiffre(8, Horloge::Maintenant());
  ASSERT_TRUE(creances);
  EXPECT_EQ(creances->titre, QStringLiteral("Créances clients"));
  EXPECT_FALSE(ChiffresCles::ImpressionChiffre(1, Horloge::Maintenant()));
  // Opening the request proves that its text and its bound values agree with the real tables; the
  // rows themselves are not examined.
  Enregistrements e = base->OuvrirEnregistrements(creances->requete.sql, creances->requete.parametres);
  EXPECT_FALSE(e.Erreur().EstErreur());
}

// A hundred thousand lines of 0,10: the tops show 10000 exactly, in every
// format, where the sum of the amounts themselves drifts past the cent.
TEST_F(ChiffresClesTest, LesSommesSontExactesAuCentime) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  // A single recursive statement creates the rows, with the company bound to the one question
  // mark. Quantity 1 and the same 0.1 in Montant1 and TotalHT make both tops come to 100000 x 0.1
  // = 10000.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Article1, Montant1, Quantite1, TotalHT) "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "SELECT ?, 'Facture', '2026-03-01 00:00:00', 'Vis', 0.1, 1, 0.1 FROM n"), {acme}));
  struct Cas {
    QString format;
    QString attendu;
  };
  for (const Cas& c : {Cas{QString(), "10000"}, Cas{QStringLiteral("0.00"), "10000,00"}}) {
    SCOPED_TRACE(c.format.toStdString());
    const QList<ChiffresCles::LigneTop> articles = ChiffresCles::Articles(*base, c.format);
    ASSERT_EQ(articles.size(), 1);
    EXPECT_EQ(articles.first().montant, c.attendu);
    const QList<ChiffresCles::LigneTop> clients = ChiffresCles::Clients(*base, Horloge::Maintenant(), c.format);
    ASSERT_EQ(clients.size(), 1);
    EXPECT_EQ(clients.first().montant, c.attendu);
  }
}
