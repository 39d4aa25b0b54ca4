// The entry helpers of a financial document: history, search, picks, rules.

#include "BaseTest.h"
#include "core/Ansi.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "sales/SaisieFinance.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace SaisieFinance;

// A fixed present for the article history, whose content depends on the age of the documents.
const QDateTime kMaintenant(QDate(2026, 12, 19), QTime(10, 0));

class SaisieTest : public BaseTest {
 protected:
  // Takes article and amount in turn and numbers the columns from 1: six values fill Article1,
  // Montant1 up to Article3, Montant3. Column names cannot be bound, so they are put into the
  // text, while the values go through one "?" each.
  void Document(const QString& date, const QVariantList& lignes) {
    QStringList colonnes{QStringLiteral("NumSoc"), QStringLiteral("DateCreation")};
    QVariantList valeurs{1, date};
    for (int i = 0; i + 1 < lignes.size(); i += 2) {
      const int n = i / 2 + 1;
      colonnes << QStringLiteral("Article%1").arg(n) << QStringLiteral("Montant%1").arg(n);
      valeurs << lignes.at(i) << lignes.at(i + 1);
    }
    QStringList marques(valeurs.size(), QStringLiteral("?"));
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Finance (%1) VALUES (%2)").arg(colonnes.join(u", "), marques.join(u", ")), valeurs));
  }
};

TEST_F(SaisieTest, HistoriqueDeLaBase) {
  Document(QStringLiteral("2026-12-01 00:00:00"),
           {QStringLiteral("Conseil"), 100.0, QStringLiteral("audit"), 50.0, QStringLiteral("Conseil"), 90.0});
  Document(QStringLiteral("2026-11-20 00:00:00"), {QStringLiteral("conseil"), 80.0, QStringLiteral("Béton"), 12.5});
  Document(QStringLiteral("2026-01-01 00:00:00"), {QStringLiteral("Ancien"), 1.0});
  // Line 6 does not feed the history.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (NumSoc, DateCreation, Article6, Montant6) VALUES (1, '2026-12-10 00:00:00', 'Sixième', 3)")));
  // "Conseil" stands twice in the December document, with 100 and then 90, and the later line
  // wins. "conseil" from November is an entry of its own, and the document of 1 January is too old
  // to count.
  const QStringList items = HistoriqueArticles(*base, Principale::Chemin, kMaintenant);
  QStringList articles;
  for (const QString& item : items) articles << LireArticle(item).texte + u'=' + QString::number(*LireArticle(item).montant);
  // Sorted without regard to case, then by amount; told apart by their case.
  EXPECT_EQ(articles, (QStringList{QStringLiteral("audit=50"), QStringLiteral("Béton=12.5"), QStringLiteral("conseil=80"),
                                   QStringLiteral("Conseil=90")}));
  // An item is one text: the article filled to 60 characters, a blank, then the amount with a
  // decimal point. LireArticle takes it apart again, so both sides must keep this layout.
  EXPECT_EQ(items.first(), QStringLiteral("audit").leftJustified(60) + QStringLiteral(" 50"));
}

TEST_F(SaisieTest, HistoriqueDuFichier) {
  Document(QStringLiteral("2026-12-01 00:00:00"), {QStringLiteral("Conseil"), 100.0});
  QDir().mkpath(Principale::Chemin + QStringLiteral("/PJ"));
  QFile fichier(Principale::Chemin + QStringLiteral("/PJ/listeArticles.txt"));
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  // The file is read in the ANSI code page, not UTF-8; the accents of "Crème brûlée" would come
  // out wrong if the two sides differed.
  fichier.write(Ansi::Encoder(QStringLiteral("Crème brûlée;12.5\r\nThé;3\r\n")));
  fichier.close();
  const QStringList items = HistoriqueArticles(*base, Principale::Chemin, kMaintenant);
  // Two items only: the file replaces the history from the database, and the "Conseil" document
  // inserted above does not appear.
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(LireArticle(items.at(0)).texte, QStringLiteral("Crème brûlée"));
  EXPECT_EQ(*LireArticle(items.at(0)).montant, 12.5);
  // An empty file: an empty list, the database is not read.
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
  fichier.close();
  // The database still holds "Conseil", so an empty answer shows that the file's presence decides,
  // not its content.
  EXPECT_TRUE(HistoriqueArticles(*base, Principale::Chemin, kMaintenant).isEmpty());
}

TEST_F(SaisieTest, PositionDansLaListe) {
  const QStringList items{QStringLiteral("Audit"), QStringLiteral("Conseil"), QStringLiteral("Formation")};
  // The text typed is matched with the beginning of an item, without regard to case.
  EXPECT_EQ(PositionArticle(items, QStringLiteral("cons")), 1);
  // An empty text selects the first item, whereas a text without a match gives no position at all,
  // so callers must not treat 0 as "not found".
  EXPECT_EQ(PositionArticle(items, QString()), 0);
  EXPECT_EQ(PositionArticle(items, QStringLiteral("Zèbre")), std::nullopt);
  EXPECT_EQ(PositionArticle({}, QStringLiteral("a")), std::nullopt);
}

TEST_F(SaisieTest, RechercheDeSocietes) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Societes (Num, RaisonSociale) VALUES (3, 'L''Oréal'), (1, 'l''oréal Paris'), (4, '50%_off'), "
      "(5, '50 pour cent'), (6, 'Lorient')")));
  // Dereferences the optional without a check, so it may be used only for searches that are
  // expected to be accepted.
  const auto noms = [](const std::optional<QList<SocieteTrouvee>>& trouvees) {
    QStringList liste;
    for (const SocieteTrouvee& s : *trouvees) liste << QStringLiteral("%1:%2").arg(s.num).arg(s.nom);
    return liste;
  };
  // Case is ignored and the quote is taken as it stands. Company 1 comes before company 3 although
  // it was inserted after it.
  EXPECT_EQ(noms(RechercherSocietes(*base, QStringLiteral("L'Oréal"))),
            (QStringList{QStringLiteral("1:l'oréal Paris"), QStringLiteral("3:L'Oréal")}));
  // As a LIKE pattern, "50%_" would also match "50 pour cent"; only the name with these very
  // characters may be found.
  EXPECT_EQ(noms(RechercherSocietes(*base, QStringLiteral("50%_"))), QStringList{QStringLiteral("4:50%_off")});
  // No value means that the search was refused, here for a text of 15 characters and below for an
  // empty one. It differs from an empty list, which would mean that nothing matched.
  EXPECT_EQ(RechercherSocietes(*base, QString(15, u'L')), std::nullopt);
  EXPECT_EQ(RechercherSocietes(*base, QString()), std::nullopt);
}

TEST(SaisieFinance, ChoixDuType) {
  const struct {
    const char* type;
    const char* etat;
    const char* conditions;
    const char* etatAttendu;
    const char* conditionsAttendues;
  } cas[] = {
      {"Facture", "Réglé", "", "", "A réception"},
      {"Facture", "", "", "Non réglé", "A réception"},
      {"Facture pro format", "", "30 jours", "Non réglé", "30 jours"},
      {"Devis", "Accepté", "", "", "A la commande"},
      {"Bon de commande", "", "", "", "A la commande"},
      {"Proposition commerciale", "", "", "", "A la commande"},
      {"Avoir", "", "", "", ""},
  };
  // Choosing a type only fills in what is empty: "Réglé" and "30 jours" survive. Both invoice
  // types get a payment state, the order types only their conditions, and "Avoir" neither.
  for (const auto& c : cas) {
    EtatFinance etat;
    etat.Definir(QStringLiteral("Etat"), QString::fromUtf8(c.etat));
    etat.Definir(QStringLiteral("Conditions"), QString::fromUtf8(c.conditions));
    ChoisirTypeDocument(etat, QString::fromUtf8(c.type));
    EXPECT_EQ(etat.Texte(QStringLiteral("Etat")), QString::fromUtf8(c.etatAttendu)) << c.type << "/" << c.etat;
    EXPECT_EQ(etat.Texte(QStringLiteral("Conditions")), QString::fromUtf8(c.conditionsAttendues)) << c.type;
  }
}

TEST(SaisieFinance, MontantRegle) {
  const struct {
    const char* total;
    const char* paye;
    const char* etatAttendu;
  } cas[] = {{"1 000,00", "1 000,00", "Réglé"}, {"1 000,00", "500", "Réglé partiellement"},
             {"1 000,00", "0", "Non réglé"},     {"0,00", "0", "Réglé"},
             {"0,00", "12", "Réglé"},            {"1 000,00", "1200", "Réglé"}};
  for (const auto& c : cas) {
    EtatFinance etat;
    // Starting from "Non réglé" makes a missing update visible in each case except the one that
    // expects this very state.
    etat.Definir(QStringLiteral("Etat"), QStringLiteral("Non réglé"));
    etat.Definir(QStringLiteral("TotalTTC"), QString::fromUtf8(c.total));
    etat.Definir(QStringLiteral("MontantRegle"), QString::fromUtf8(c.paye));
    // The state comes from comparing two texts in French format: 500 of 1 000,00 is partial, while
    // 1200 is settled like the exact sum. A zero total counts as settled whatever was paid, even
    // 0.
    MontantRegleChange(etat, QDate(2026, 12, 19));
    EXPECT_EQ(etat.Texte(QStringLiteral("Etat")), QString::fromUtf8(c.etatAttendu)) << c.total << " " << c.paye;
  }
  EtatFinance etat;
  etat.Definir(QStringLiteral("TotalTTC"), QStringLiteral("300,00"));
  // Choosing a means of payment settles the whole document: the amount paid is copied from the
  // total, the state follows, and the day passed in becomes the payment date.
  ChoisirModeReglement(etat, QStringLiteral("Virement"), QDate(2026, 12, 19));
  EXPECT_EQ(etat.Texte(QStringLiteral("MontantRegle")), QStringLiteral("300,00"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Etat")), QStringLiteral("Réglé"));
  EXPECT_EQ(etat.Texte(QStringLiteral("DateReglement")), QStringLiteral("19/12/2026"));
}

TEST(SaisieFinance, RemiseDuPourcentage) {
  EtatFinance etat;
  etat.Definir(QStringLiteral("TTC1"), QStringLiteral("1 000,00"));
  etat.Definir(QStringLiteral("TTC2"), QStringLiteral("234,50"));
  etat.Definir(QStringLiteral("Pourcentage"), QStringLiteral("10"));
  // The discount is taken on the sum of the lines: 1 000,00 + 234,50 = 1 234,50, and 10 % of it is
  // 123,45.
  RemiseDuPourcentage(etat, 2);
  EXPECT_EQ(etat.Texte(QStringLiteral("Remise")), QStringLiteral("123,45"));
  etat.Definir(QStringLiteral("Pourcentage"), QStringLiteral("12,5"));
  // The second argument is the number of decimals kept in the total. With 0 it counts as 1234, and
  // 12,5 % gives 154,25; the full 1234,50 would give 154,3125.
  RemiseDuPourcentage(etat, 0);
  EXPECT_EQ(etat.Texte(QStringLiteral("Remise")), QStringLiteral("154,25"));
}

TEST(SaisieFinance, ArticleChoisi) {
  EtatFinance etat;
  ChoisirArticle(etat, 7, LireArticle(QStringLiteral("Conseil").leftJustified(60) + QStringLiteral(" 12.5")), QStringLiteral("20"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Article7")), QStringLiteral("Conseil"));
  EXPECT_EQ(etat.Texte(QStringLiteral("Montant7")), QStringLiteral("12,5"));
  EXPECT_EQ(etat.Texte(QStringLiteral("TVA7")), QStringLiteral("20"));
  EXPECT_TRUE(etat.EstVide(QStringLiteral("Article1")));
}

TEST_F(SaisieTest, ContactsDuDocument) {
  for (int i = 1; i <= 25; ++i)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (2, ?, ?)"),
                               {QStringLiteral("C%1").arg(i), QStringLiteral("c%1@x.fr").arg(i)}));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (2, 'Sans', ''), (3, 'Autre', 'a@y.fr')")));
  const Destinataires d = ContactsDuDocument(*base, 2);
  EXPECT_EQ(d.adresses.size(), 25);
  // The two lists differ in length: all 25 contacts with an address are in adresses, but numeros
  // stops at 21, so an index valid in one may be out of range in the other. "Sans" has no address
  // and is left out.
  EXPECT_EQ(d.numeros.size(), 21);
  EXPECT_EQ(d.adresses.first(), QStringLiteral("c1@x.fr"));
  // Company number 0, a document without a company, gives an empty list.
  EXPECT_TRUE(ContactsDuDocument(*base, 0).adresses.isEmpty());
}

}  // namespace
