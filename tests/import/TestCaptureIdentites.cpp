// The identities of captured pages at text level (cleaning, analysis lines,
// the list's duplicate test, the page text file) and their integration on a
// real database: new companies with contact and event, completed ones, the
// country rules, and an identity refused half-way that leaves nothing.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "import/CaptureIdentites.h"

#include <QFile>

using CaptureIdentites::Issue;

namespace {

// The fields are joined with semicolons and nothing is escaped, so a field passed here must not
// hold a semicolon itself, or the fields after it move one place. The bytes are read as UTF-8,
// which keeps the accents of the literals.
QString Ligne(std::initializer_list<const char*> champs) {
  QStringList liste;
  for (const char* c : champs) liste << QString::fromUtf8(c);
  return liste.join(u';');
}

// The twelve fields: name, surname, first name, function, address, CP, city,
// telephone, fax, mobile, e-mail, web site.
QString Identite(const char* nom, const char* cp = "69002", const char* ville = "Lyon", const char* email = "",
                 const char* prenom = "jean", const char* nomContact = "dupont") {
  // Two empty fields follow the web site, so the line holds fourteen and the integration must
  // accept more than twelve. The e-mail is empty unless a case gives one; a case wanting no
  // contact at all must also blank the first name and surname, which have defaults.
  return Ligne({nom, nomContact, prenom, "Gérant", "12 rue de l'Église", cp, ville, "04 72 00 00 00", "04 72 00 00 01",
                "06 11 22 33 44", email, "www.exemple.fr", "", ""});
}

}  // namespace

// A single digit is cut with one blank on each side, a two-digit rank only with two blanks before
// it: "a 12 b" stays whole where "a  12 b" is cut. 20 is still cut, 21 and 0 are not. The cut
// replaces the rank and its blanks with one CRLF.
TEST(CaptureIdentites, LeNettoyageCoupeLesRangs) {
  struct Cas {
    const char* texte;
    const char* attendu;
  } cas[] = {
      {"Bât 3 rue des Lilas", "Bât\r\nrue des Lilas"},
      {"a 9 b", "a\r\nb"},
      {"a  12 b", "a\r\nb"},
      {"a  20 b", "a\r\nb"},
      {"a  21 b", "a  21 b"},
      {"a 12 b", "a 12 b"},
      {"a   + b", "a\r\nb"},
      {"a 0 b", "a 0 b"},
      // The passes in their order: " 1 " before " 2 ", "  12 " after them.
      {"x 2 1 y", "x 2\r\ny"},
      {"x 1 2 y", "x\r\n2 y"},
      {"a  12 3 b", "a  12\r\nb"},
      {"1 2 3", "1\r\n3"},
      {"fin 4 ", "fin\r\n"},
  };
  // Swapping passes changes results, because each cut eats blanks the next one needs. In "x 2 1
  // y", " 1 " goes first and leaves "x 2" before the line end, so " 2 " no longer matches. In "a
  // 12 3 b", cutting " 3 " likewise removes the blank after 12, and 12 survives.
  for (const Cas& c : cas)
    EXPECT_EQ(CaptureIdentites::Nettoyer(QString::fromUtf8(c.texte)).toStdString(), c.attendu) << c.texte;
}

// The limit is strict: a line of 20 characters is dropped and one of 21 is kept, without its CRLF.
TEST(CaptureIdentites, SeulesLesLignesDePlusDeVingtCaracteresSontGardees) {
  const QString vingt(20, u'a');
  const QString vingtEtUn(21, u'b');
  EXPECT_EQ(CaptureIdentites::Garder(vingt + QStringLiteral("\r\n") + vingtEtUn + QStringLiteral("\r\n")),
            QStringList{vingtEtUn});
  // A null text gives an empty list, not a list holding one empty line.
  EXPECT_TRUE(CaptureIdentites::Garder(QString()).isEmpty());
}

// Follows one page from its raw text to the duplicate test of the list, the step that decides
// whether an identity seen again counts as new.
TEST(CaptureIdentites, UnePageRelueNAjouteRienEtLesFinsDeLigneNeComptentPas) {
  const QString corps = QStringLiteral(
      "Liste\nDupont SA\n12 rue de la Paix\n75008 Paris\nFax\n01 23 45 67 90\nwww.dupont.fr\nJean Martin\n"
      "Directeur commercial\n01 44 55 66 77\n");
  const QString adresse = QStringLiteral("http://127.0.0.1/annuaire/liste");
  // The body holds two telephone numbers, and two identities come out of it, the first starting
  // with the company name in capitals.
  const QStringList identites = CaptureIdentites::Identites(CaptureIdentites::TextePage(adresse, corps));
  ASSERT_EQ(identites.size(), 2);
  EXPECT_TRUE(identites.at(0).startsWith(QStringLiteral("DUPONT SA;")));
  // The same page with CRLF line ends must give exactly the same lines. The duplicate test works
  // on these lines, so a difference here would make a page read twice look new.
  QString crlf = corps;
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  EXPECT_EQ(CaptureIdentites::Identites(CaptureIdentites::TextePage(adresse, crlf)), identites);

  CaptureIdentites::ListeIdentites liste;
  // Nouvelles both filters and records: the first call returns the two identities and remembers
  // them, so the same call repeated returns nothing and the count stays at 2.
  EXPECT_EQ(liste.Nouvelles(identites), identites);
  EXPECT_TRUE(liste.Nouvelles(identites).isEmpty());
  EXPECT_EQ(liste.Nombre(), 2);
  // Emptying the list forgets what was seen, so an identity already returned counts as new again.
  liste.Vider();
  EXPECT_EQ(liste.Nouvelles({identites.at(1)}), QStringList{identites.at(1)});
}

TEST(CaptureIdentites, LAssistantRecoitLesChampsDeLaLigne) {
  const auto a = CaptureIdentites::VersAssistant(
      Ligne({"L'ATELIER « DUPRÉ »", "", "Zoé", "Gérante", "3 rue X", "69002", "Lyon", "04 72", "", "", "zoe.d@atelier-dupre.fr", ""}));
  EXPECT_EQ(a.raisonSociale, QStringLiteral("L'ATELIER « DUPRÉ »"));
  EXPECT_EQ(a.nom, QStringLiteral("zoe.d"));
  EXPECT_EQ(a.prenom, QStringLiteral("Zoé"));
  EXPECT_EQ(a.siteWeb, QStringLiteral("www.atelier-dupre.fr"));
  EXPECT_EQ(a.email, QStringLiteral("zoe.d@atelier-dupre.fr"));
  // A mail provider's address names no company: no site from it.
  const auto b = CaptureIdentites::VersAssistant(
      Ligne({"X", "", "", "", "", "", "", "", "", "", "zoe@gmail.com", ""}));
  EXPECT_EQ(b.siteWeb, QString());
  EXPECT_EQ(b.nom, QStringLiteral("zoe"));
  // The company name is cut to 50 characters, here from 60. The line has only two fields, so the
  // fields it lacks must be tolerated.
  EXPECT_EQ(CaptureIdentites::VersAssistant(QString(60, u'N') + QStringLiteral(";a")).raisonSociale.size(), 50);
}

// Gives each test a new database of its own. The tests may therefore count all the rows of a
// table, and nothing carries over from one to the next.
class IntegrationCaptureTest : public EnvironnementTest {
 protected:
  // The base class must run first, since the database is created and opened inside the environment
  // it sets up. If an assertion fails here, the test body is not run, so the tests can use the
  // pointer without checking it.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }
  // The reverse order of SetUp: the fixture gives up its hold on the database before the
  // environment is torn down.
  void TearDown() override {
    base.reset();
    EnvironnementTest::TearDown();
  }
  // The same rows as Lignes, as standard strings, which the test framework prints legibly when a
  // comparison fails.
  std::vector<std::string> Textes(const QString& sql) {
    std::vector<std::string> textes;
    for (const QString& l : Lignes(sql)) textes.push_back(l.toStdString());
    return textes;
  }
  // Each record becomes one text with its fields joined by "|". A test can then compare whole
  // rows, provided that no value contains that character.
  QStringList Lignes(const QString& sql) {
    QStringList lignes;
    Enregistrements e = base->OuvrirEnregistrements(sql);
    for (; !e.EstFin(); e.Suivant()) {
      QStringList champs;
      // NULL is written out as a word to keep it apart from an empty string, since the integration
      // treats the two differently when it completes a company.
      for (int i = 0; i < e.NombreChamps(); ++i) champs << (e.Champ(i).isNull() ? QStringLiteral("NULL") : e.Texte(i));
      lignes << champs.join(u'|');
    }
    return lignes;
  }
  std::shared_ptr<Base> base;
};

// Checks the row in all three tables. The company name loses its accent and its "&" and goes to
// capitals, the first name gets a capital, and the fax keeps only its digits while the telephone
// keeps its blanks.
TEST_F(IntegrationCaptureTest, UneIdentiteNouvelleDevientSocieteContactEtEvenement) {
  ASSERT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("Dupré & Fils", "69002", "Lyon", "jean@dupre.fr")), Issue::Creee);
  EXPECT_EQ(Textes(QStringLiteral("SELECT RaisonSociale, Remarques, Adresse1, Adresse2, Telephone, CP, Ville, Pays, Email, Fax, "
                                  "SiteWeb, APE, Siret, MaisonMere, Effectif, CA, Categorie, NomContact, Free1, Free4, "
                                  "Proprietaire FROM Societes")),
            (std::vector<std::string>{"DUPRE FILS|DUPRE FILS DUPONT JEAN|12 rue de l'Église||04 72 00 00 00|69002|Lyon|"
                                      "FRANCE|jean@dupre.fr|0472000001|www.exemple.fr|NULL|NULL|NULL|0|0.0|"
                                      "CAPTURE SUR INTERNET|DUPONT Jean|||"}));
  // The mobile number is not stored.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Nom, Prenom, Telephone, Mobile, Email, Fonction, Remarques FROM Contacts")),
            QStringList{QStringLiteral("DUPONT|Jean|04 72 00 00 00||jean@dupre.fr|Gérant|")});
  // The comparison of the two dates is done in SQL and gives 1 when they are equal, so the test
  // does not depend on the time it runs.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail, Utilisateur, DateEvenement = DateCreationEvt FROM Evenements")),
            QStringList{QStringLiteral("Création société par saisie simplifiée :\r\n|System|1")});
}

// The analysis leaves a blank before the city and other fields.
TEST_F(IntegrationCaptureTest, LesChampsSontPrisSansLeursBlancs) {
  ASSERT_EQ(CaptureIdentites::IntegrerIdentite(
                *base, QStringLiteral("Garage Roy; ROY; Paul;;  3 rue Neuve; 67000; STRASBOURG; 03 88 00 00 00;;; paul@roy.fr ;;")),
            Issue::Creee);
  EXPECT_EQ(Textes(QStringLiteral("SELECT RaisonSociale, Adresse1, CP, Ville, Telephone, Email FROM Societes")),
            (std::vector<std::string>{"GARAGE ROY|3 rue Neuve|67000|STRASBOURG|03 88 00 00 00|paul@roy.fr"}));
}

// The postcode and city decide the country together: 1204 with Genève gets the prefix CH, 1000
// with Bruxelles gets BE, and 75008 stays as it is for France. An identity without a contact still
// creates its company, while one without a company name writes nothing.
TEST_F(IntegrationCaptureTest, LesReglesDuPaysEtLesIdentitesIncompletes) {
  struct Cas {
    const char* nom;
    QString ligne;
    Issue issue;
    const char* societe;  // CP|Pays of the company written, "" none
    const char* contact;  // Nom|Prenom of its contact, "" none
  } cas[] = {
      {"Genève", Identite("Horlogerie Genève", "1204", "Genève"), Issue::Creee, "CH1204|SUISSE", "DUPONT|Jean"},
      {"Lausanne (la liste dit LAUZANNE)", Identite("Chocolats Lausanne", "1003", "Lausanne"), Issue::Creee, "1003|",
       "DUPONT|Jean"},
      {"Bruxelles", Identite("Gaufres Bruxelles", "1000", "Bruxelles"), Issue::Creee, "BE1000|BELGIQUE", "DUPONT|Jean"},
      {"une adresse seule", Identite("Adresse Seule SA", "75008", "Paris", "marie.durand@seule.fr", "", ""), Issue::Creee,
       "75008|FRANCE", "MARIE DURAND|"},
      {"ni nom ni adresse", Identite("Sans Contact SA", "", "", "", "", ""), Issue::Creee, "|", ""},
      {"onze champs", QStringLiteral("A;B;C;D;E;F;G;H;I;J;K"), Issue::Ignoree, "", ""},
      {"sans raison sociale", Identite(""), Issue::Ignoree, "", ""},
  };
  for (const Cas& c : cas) {
    // The tables are emptied before each case so that the queries below see only its own rows.
    // Contacts refer to their company through NumSoc, so they go before it.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, c.ligne), c.issue) << c.nom;
    // An empty expected text means no row at all, which differs from the "|" of a row whose two
    // columns are empty.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT CP, Pays FROM Societes")),
              *c.societe ? QStringList{QString::fromUtf8(c.societe)} : QStringList{}) << c.nom;
    EXPECT_EQ(Lignes(QStringLiteral("SELECT Nom, Prenom FROM Contacts")),
              *c.contact ? QStringList{QString::fromUtf8(c.contact)} : QStringList{}) << c.nom;
  }
}

TEST_F(IntegrationCaptureTest, UneSocieteConnueEstSeulementCompletee) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Adresse1, Telephone, CP, Ville, Categorie) "
                                            "VALUES ('ACME', '', '01 02 03 04 05', '', NULL, 'CLIENT')")));
  // The number must be read before the next insert, which would replace it.
  const qint64 acme = base->DernierNum();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (?, 'CONNU', 'connu@acme.fr')"),
                             {acme}));
  // Another case: the same company. Its empty columns are filled, NULL and
  // filled ones stay, no event; its contact is added once.
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("acme", "69002", "Lyon", "nouveau@acme.fr")), Issue::Completee);
  // The postcode was filled with 69002 by the call before, so 69003 is now refused like any other
  // value over a filled column.
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("Acme", "69003", "Lyon", "nouveau@acme.fr")), Issue::Completee);
  // The contact is recognised by its e-mail, not its name: "autre" carries the address of CONNU
  // and adds no one.
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("ACME", "", "", "connu@acme.fr", "x", "autre")),
            Issue::Completee);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, Adresse1, Telephone, CP, Ville, Categorie FROM Societes")),
            QStringList{QStringLiteral("ACME|12 rue de l'Église|01 02 03 04 05|69002|NULL|CLIENT")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Nom, Email FROM Contacts ORDER BY Num")),
            (QStringList{"CONNU|connu@acme.fr", "DUPONT|nouveau@acme.fr"}));
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Num FROM Evenements")).isEmpty());

  // Punctuation makes another company, stored under its normalised name;
  // twice the same name creates it once.
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("A.C.M.E.", "", "", "", "paul", "martin")), Issue::Creee);
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("Nouvelle", "", "", "", "paul", "martin")), Issue::Creee);
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("NOUVELLE", "", "", "", "luc", "martin")), Issue::Completee);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale FROM Societes ORDER BY Num")),
            (QStringList{"ACME", "A C M E", "NOUVELLE"}));
}

// The refusal comes from the database itself while the contact is inserted, so what was written
// for the same identity has to be undone with it.
TEST_F(IntegrationCaptureTest, UneIdentiteRefuseeEnCoursDeRouteNeLaisseRien) {
  // The trigger compares with capitals because the surname is stored that way: "refus" reaches the
  // table as REFUS.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER RefusCapture BEFORE INSERT ON Contacts WHEN NEW.Nom = 'REFUS' BEGIN SELECT RAISE(ABORT, 'refus'); END")));
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("Refusee SA", "69002", "Lyon", "", "x", "refus")), Issue::Echec);
  // A second identity must go in normally, which shows that the failure leaves the connection
  // usable.
  EXPECT_EQ(CaptureIdentites::IntegrerIdentite(*base, Identite("Acceptee SA")), Issue::Creee);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale FROM Societes")), QStringList{QStringLiteral("ACCEPTEE SA")});
  // The single event belongs to the accepted company.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Evenements")), QStringList{QStringLiteral("1")});
}

TEST_F(IntegrationCaptureTest, LeTexteDeLaPageVaDansContenuTxt) {
  // " RC " is cut before the digits. Were " 3 " cut first, the line would end in "RC" and the
  // street would lose its number; here "3 rue X" stays whole, since no blank is left before the 3.
  const QString chemin = CaptureIdentites::EcrireContenu(QStringLiteral("http://x/\r\nL'Atelier « Dupré » RC 3 rue X"));
  ASSERT_FALSE(chemin.isEmpty());
  EXPECT_EQ(chemin, Chemins::FichierTemporaire(QStringLiteral("Contenu.txt")));
  EXPECT_TRUE(chemin.startsWith(Chemins::DossierTemporairePrive()));
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // The file is read as raw bytes, so its CRLF line ends are compared exactly, including the one
  // added after the last line.
  EXPECT_EQ(QString::fromUtf8(fichier.readAll()).toStdString(), "http://x/\r\nL'Atelier « Dupré »\r\n3 rue X\r\n");
}
