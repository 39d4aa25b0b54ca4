// The start page beside the database: the template's placeholders, the
// invoiced total, and the page the background instance writes.

#include "DemarrageTest.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "shell/PageDemarrage.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using PageDemarrage::Identite;

// The day every test here takes as today: Remplir passes it on and the fixture sets the clock to
// it. Its one-digit day lets the long date show its leading zero, "05 mars 2024".
const QDate kAujourdhui(2024, 3, 5);

// Fills a template for the fixed day. A total of std::nullopt stands for one that cannot be
// computed, and the result is then std::nullopt if the template needs it.
std::optional<QString> Remplir(const QString& modele, const Identite& identite,
                               std::optional<QString> total = QStringLiteral("0")) {
  return PageDemarrage::Remplir(modele, identite, kAujourdhui, [total] { return total; });
}

struct CasRepere {
  // Also becomes the end of the test's name, so it must be unique and hold only ASCII letters,
  // digits and underscores.
  const char* nom;
  const char* modele;
  const char* attendu;
};

class RemplissageTest : public ::testing::TestWithParam<CasRepere> {};

// One identity serves every case; adresse2 is left unset for the empty placeholder.
TEST_P(RemplissageTest, RemplaceChaqueRepere) {
  Identite i;
  i.monNom = QStringLiteral("Dupont");
  i.monPrenom = QStringLiteral("Jean");
  i.utilisateur = QStringLiteral("jdupont");
  i.maSignature = QStringLiteral("Jean Dupont\r\nGérant");
  i.raisonSociale = QStringLiteral("Durand & Fils <SARL>");
  i.ville = QStringLiteral("Lyon");
  // This value and the next are themselves a placeholder, which shows the order of replacement:
  // #monadresse1# goes in before #monnaf# is handled and ends as "4321A", while #Detail# goes in
  // after it and keeps "#monnaf#" as text.
  i.adresse1 = QStringLiteral("#monnaf#");
  i.detail = QStringLiteral("#monnaf#");
  i.naf = QStringLiteral("4321A");
  EXPECT_EQ(Remplir(QString::fromUtf8(GetParam().modele), i, QStringLiteral("1234,5")), QString::fromUtf8(GetParam().attendu))
      << GetParam().nom;
}

// Placeholders are matched by exact case: #DATELONG# and #datelong# are both known, but #MonNom#
// and #monca# stay as written. Values are escaped, the template's own tags are not, and a line
// break in a value becomes <br>.
INSTANTIATE_TEST_SUITE_P(
    Reperes, RemplissageTest,
    ::testing::Values(CasRepere{"nomEtPrenom", "#monprenom# #monnom#", "Jean Dupont"},
                      CasRepere{"chaqueOccurrence", "#maville#, #maville#", "Lyon, Lyon"},
                      CasRepere{"signatureSurDeuxLignes", "#masignature#", "Jean Dupont<br>Gérant"},
                      CasRepere{"valeursEchappees", "<b>#masociete#</b>", "<b>Durand &amp; Fils &lt;SARL&gt;</b>"},
                      CasRepere{"dateEnMajuscules", "#DATELONG# / #datelong#", "05 mars 2024 / 05 mars 2024"},
                      CasRepere{"autreCasseNonRemplacee", "#MonNom# #monca#", "#MonNom# #monca#"},
                      CasRepere{"chiffreDAffaires", "CA : #MonCA# €", "CA : 1234,5 €"},
                      CasRepere{"valeurPortantUnRepereSuivant", "#monadresse1#", "4321A"},
                      CasRepere{"valeurPortantUnReperePrecedent", "#Detail#", "#monnaf#"},
                      CasRepere{"repereVide", "[#monadresse2#]", "[]"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The login replaces the last name only while both names are empty; a first name alone leaves
// #monnom# blank.
TEST(PageDemarrageNom, SansNomNiPrenomLeNomEstLIdentifiant) {
  Identite i;
  i.utilisateur = QStringLiteral("jdupont");
  EXPECT_EQ(Remplir(QStringLiteral("[#monnom#][#monprenom#]"), i), QStringLiteral("[jdupont][]"));
  i.monPrenom = QStringLiteral("Jean");
  EXPECT_EQ(Remplir(QStringLiteral("[#monnom#][#monprenom#]"), i), QStringLiteral("[][Jean]"));
}

TEST(PageDemarrageNom, UnTotalIndisponibleArreteLaPage) {
  EXPECT_FALSE(Remplir(QStringLiteral("#MonCA#"), Identite{}, std::nullopt));
  EXPECT_TRUE(Remplir(QStringLiteral("sans total"), Identite{}, std::nullopt)) << "the total is asked only when needed";
}

class PageDemarrageTest : public DemarrageTest {
 protected:
  // The database file is created and Chemin set before OuvrirBase is called. The clock is fixed at
  // 9:30, the instant from which Document counts its days back.
  void SetUp() override {
    DemarrageTest::SetUp();
    ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
    Principale::Chemin = ProduitDossier();
    base = OuvrirBase();
    ASSERT_TRUE(base);
    Horloge::Fixer(QDateTime(kAujourdhui, QTime(9, 30)));
  }
  // An ASSERT in a helper leaves only the helper, so the test itself goes on after a failed
  // insert.
  void Modele(const QString& contenu) {
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('MonitorScreen', 1, ?)"), {contenu}));
  }
  // etat is a QVariant so that a null state can be stored as well as a text.
  void Document(const char* type, const QVariant& etat, int ilYAJours, double ttc) {
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, Etat, DateCreation, TotalTTC) VALUES (1, ?, ?, ?, ?)"),
        {QString::fromLatin1(type), etat, Horloge::TexteBase(Horloge::Maintenant().addDays(-ilYAJours)), ttc}));
  }
  QString Page() const { return Fichiers::LireFichier(ProduitDossier() + QStringLiteral("/MonitorScreen.html")); }

  std::shared_ptr<Base> base;
};

// Only 1000.5 + 234 = 1234.5 counts. The year is a sliding one: 364 days back is 7 March 2023 and
// counts, 366 days back is 5 March 2023 and does not. The cancelled invoice, the credit note and
// the invoice with a null state are left out too.
TEST_F(PageDemarrageTest, LeTotalNeCompteQueLesFacturesNonAnnuleesDeLAnnee) {
  Document("Facture", QStringLiteral("Réglée"), 364, 1000.5);
  Document("Facture", QStringLiteral("En attente"), 10, 234);
  Document("Facture", QStringLiteral("Annulée"), 10, 5000);
  Document("Avoir", QStringLiteral("Réglée"), 10, 300);
  Document("Facture", QVariant(), 10, 700);
  Document("Facture", QStringLiteral("Réglée"), 366, 800);
  EXPECT_EQ(PageDemarrage::TotalFactures(*base, Horloge::Maintenant()), QStringLiteral("1234,5"));
}

// With no row to add up the total is still the text "0". The large amount checks that it is
// written in full, with neither exponent nor digit grouping.
TEST_F(PageDemarrageTest, SansFactureLeTotalVautZero) {
  EXPECT_EQ(PageDemarrage::TotalFactures(*base, Horloge::Maintenant()), QStringLiteral("0"));
  Document("Facture", QStringLiteral("Réglée"), 2, 1500000);
  EXPECT_EQ(PageDemarrage::TotalFactures(*base, Horloge::Maintenant()), QStringLiteral("1500000"));
}

TEST_F(PageDemarrageTest, LInstanceAutoEcritLaPageRemplie) {
  // The Systeme row brings the company's fields and the user's row the personal ones, each as
  // Key=Value lines parted by CRLF.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Parametres) "
                                            "VALUES ('Systeme', 'Systeme', '', ?), ('jdupont', 'POSTE-1', 'jdupont', ?)"),
                             {QStringLiteral("RaisonSociale=Durand & Fils\r\nVille=Lyon"),
                              QStringLiteral("MonNom=Dupont\r\nMonPrenom=Jean")}));
  Modele(QStringLiteral("<h1>#masociete#</h1><p>#monprenom# #monnom#, #maville#, le #datelong# : #MonCA# €</p>"));
  Document("Facture", QStringLiteral("Réglée"), 30, 99.9);
  // The test gives up its own hold on the database before the instance starts.
  base.reset();
  Demarrer(QStringLiteral("Auto"));
  EXPECT_EQ(Page(), QStringLiteral("<h1>Durand &amp; Fils</h1><p>Jean Dupont, Lyon, le 05 mars 2024 : 99,9 €</p>"));
}

TEST_F(PageDemarrageTest, SansModeleLaPageDejaEcriteReste) {
  Fichiers::EcrireFichier(ProduitDossier() + QStringLiteral("/MonitorScreen.html"), QStringLiteral("ancienne"), 0);
  EXPECT_FALSE(PageDemarrage::GenererMonitorScreen());
  EXPECT_EQ(Page(), QStringLiteral("ancienne"));
}

TEST_F(PageDemarrageTest, UnModeleSansContenuNEcritRien) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele) VALUES ('MonitorScreen')")));
  EXPECT_FALSE(PageDemarrage::GenererMonitorScreen());
  EXPECT_FALSE(QFile::exists(ProduitDossier() + QStringLiteral("/MonitorScreen.html")));
}

// With Finance dropped, any attempt to compute the total would fail, so success shows that it was
// not asked for. The name comes from the login, as no last or first name is set.
TEST_F(PageDemarrageTest, UnModeleSansTotalSePasseDeLaTableFinance) {
  Modele(QStringLiteral("Bonjour #monnom#"));
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Finance")));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  EXPECT_TRUE(PageDemarrage::GenererMonitorScreen());
  EXPECT_EQ(Page(), QStringLiteral("Bonjour jdupont"));
}

// Same dropped table, but the template needs the total: no file at all is written, rather than a
// page with a gap.
TEST_F(PageDemarrageTest, UnTotalQuiNePeutSeCalculerNEcritRien) {
  Modele(QStringLiteral("CA #MonCA#"));
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Finance")));
  EXPECT_FALSE(PageDemarrage::GenererMonitorScreen());
  EXPECT_FALSE(QFile::exists(ProduitDossier() + QStringLiteral("/MonitorScreen.html")));
}

}  // namespace
