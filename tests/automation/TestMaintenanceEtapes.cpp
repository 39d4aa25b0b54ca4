// The maintenance run's steps on a real database file, one table of cases
// per step, then the run itself: its notices, its trace, its backup, and a
// second workstation writing while it works.

#include "EnvironnementTest.h"
#include "TemoinBasDePage.h"
#include "automation/ModMaintenance.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the maintenance steps against a database created for the test under a fixed clock, then
// compares the rows they leave with tables of expected values. Fixture helpers insert companies
// and contacts carrying an old DtMAJ; a step is called on the open base, and the rows are read
// back to see both the new values and whether the row was stamped. A second fixture adds a witness
// bottom bar and calls LancerMaintenance, so that notices, trace, backup copy and failures are
// seen together. The hooks tests install are held outside the fixture, so teardown has to clear
// them.
QString U(const char* texte) { return QString::fromUtf8(texte); }
// The fixture freezes the clock here, so that stamps written by a step can be compared exactly and
// ages in days come out the same at every run.
const QDateTime kMaintenant(QDate(2026, 12, 17), QTime(10, 0, 0));
// Older than the frozen clock by years: a DtMAJ still equal to this text after a step means the
// step did not stamp the row.
const QString kAvant = QStringLiteral("2020-01-01 00:00:00");

// Gives each test a new database, an open base and short helpers for planting and reading rows.
// The helpers use EXPECT, not ASSERT, because a fatal assertion cannot stand in a function that
// returns a value.
class EtapesMaintenanceTest : public EnvironnementTest {
 protected:
  // The database must exist before it is opened, and the clock is fixed before the test touches a
  // row. A failed ASSERT here keeps the test body from running with a null base.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Horloge::Fixer(kMaintenant);
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }
  // The hooks go first: tests install lambdas that capture their own locals by reference, and
  // those locals are gone by now. The forms and the base are then released before the parent
  // fixture tears down what lies beneath them.
  void TearDown() override {
    ModMaintenance::DefinirSuiviAvis(nullptr);
    ModMaintenance::DefinirEntreLots(nullptr);
    Fenetres::DechargerTout();
    base.reset();
    EnvironnementTest::TearDown();
  }
  // Takes six values in the order of the columns, from RaisonSociale to StatutJuridique, and adds
  // kAvant as the seventh. A list of another length would no longer match the seven placeholders.
  // Returns the new row's number.
  qint64 Societe(const QVariantList& valeurs) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Telephone, Email, NomContact, SiteWeb, "
                                              "StatutJuridique, DtMAJ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               valeurs + QVariantList{kAvant}));
    return base->DernierNum();
  }
  // Takes eight values, the company's number first and Remarques last; kAvant fills the ninth
  // placeholder. Returns the new row's number, which tests keep to read the contact back.
  qint64 Contact(const QVariantList& valeurs) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Telephone, Email, Titre, Fonction, "
                                              "Remarques, DtMAJ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               valeurs + QVariantList{kAvant}));
    return base->DernierNum();
  }
  // Reads the first columns of the row with this number, and gives an empty list when there is
  // none. Callers index the result directly, so they must ask for a row that exists.
  QVariantList Ligne(const QString& sql, qint64 num, int colonnes) {
    Enregistrements l = base->OuvrirEnregistrements(sql, {num});
    QVariantList valeurs;
    if (l.EstFin()) return valeurs;
    for (int i = 0; i < colonnes; ++i) valeurs << l.Champ(i);
    return valeurs;
  }
  // NULL and empty text both come back as an empty string here, so a test that must tell them
  // apart reads the QVariant itself or uses IFNULL in its SQL.
  QString Texte(const QString& sql, const QVariantList& p = {}) { return base->Valeur(sql, p).valeur.toString(); }
  int Nombre(const QString& sql, const QVariantList& p = {}) { return base->Valeur(sql, p).valeur.toInt(); }
  // Everything the debug logs of the workstation hold.
  QString JournalDebug() const {
    QString texte;
    // Joins every debug log found, so that a test can look for a record without knowing the exact
    // name of the file that holds it.
    for (const QString& nom : QDir(FichierLog(QString())).entryList({QStringLiteral("*_debug.log")}))
      texte += Fichiers::LireFichier(FichierLog(nom));
    return texte;
  }

  std::shared_ptr<Base> base;
  // An invalid QVariant stands for SQL NULL, as against QString(), which stands for empty text.
  // The cases rely on the difference: the steps fill an empty field and leave a NULL one alone.
  const QVariant nul;  // NULL
};

// The form is read as a whole word at either end of the name, in any letter case. The end wins
// over the start, so "SARL DUPONT SA" gives SA; "SASU Dupont" gives nothing, since SAS is only
// part of its word. A code already there, like X for "SA DUPONT", is kept.
TEST_F(EtapesMaintenanceTest, FormesJuridiquesSelonLeNom) {
  const struct {
    const char* nom;
    const char* avant;
    const char* apres;
  } cas[] = {
      {"SARL DUPONT SA", "", "SA"},       {"SA DUPONT", "X", "X"},          {"PARTICULIER MARTIN", "", "PART"},
      {"sarl l'Étoile", "", "SARL"},      {"Dupont SAS", "", "SAS"},         {"EURL Zoé", "", "EURL"},
      {"Acme Inc", "", "INC"},            {"CORP Rouge", "", "CORP"},        {"SARLINE", "Y", "Y"},
      {"Bâtiments Particuliers", "", ""}, {"« Les Amis » SA", "", "SA"},      {"SASU Dupont", "", ""},
  };
  QList<qint64> nums;
  // Telephone, Email and NomContact are filled in, which leaves the same step's copying from
  // contacts nothing to do and keeps the DtMAJ check about the legal form alone.
  for (const auto& c : cas) nums << Societe({U(c.nom), QStringLiteral("01"), QStringLiteral("a@b.fr"), QStringLiteral("Zoé"),
                                             QString(), U(c.avant)});
  ASSERT_TRUE(ModMaintenance::ConsoliderSocietes(*base));
  for (int i = 0; i < nums.size(); ++i) {
    const QVariantList l = Ligne(QStringLiteral("SELECT StatutJuridique, DtMAJ FROM Societes WHERE Num = ?"), nums[i], 2);
    EXPECT_EQ(l[0].toString(), U(cas[i].apres)) << cas[i].nom;
    // Only a code written stamps the row.
    EXPECT_EQ(l[1].toString() != kAvant, QByteArray(cas[i].apres) != cas[i].avant) << cas[i].nom;
  }
}

// The same step as for legal forms, seen from its other half: an empty phone or e-mail is taken
// from a contact whose name agrees with NomContact, and this copy leaves DtMAJ as it was.
TEST_F(EtapesMaintenanceTest, TelephoneEtEmailDepuisLesContactsSansToucherDtMAJ) {
  // 64 characters long and expected back whole, so a step that cut the address to a shorter width
  // would fail the case.
  const QString longue = QStringLiteral("direction.commerciale.et.marketing@une-entreprise-tres-longue.fr");
  struct Cas {
    const char* nom;
    QVariantList societe;     // Telephone, Email, NomContact
    QList<QVariantList> contacts;  // Nom, Prenom, Telephone, Email
    QVariantList attendu;     // Telephone, Email, NomContact
  };
  const Cas cas[] = {
      {"nom vide : le premier contact qui a un téléphone",
       {QString(), QString(), QString()},
       {{QStringLiteral("Sans"), QStringLiteral("Tel"), QString(), QStringLiteral("x@y.fr")},
        {QStringLiteral("DUPONT"), QStringLiteral("jean"), QStringLiteral("01 02"), QStringLiteral("jd@y.fr")}},
       {QStringLiteral("01 02"), QStringLiteral("jd@y.fr"), QStringLiteral("Jean Dupont")}},
      {"Durand ne prend rien de Martin Paul",
       {QString(), QString(), QStringLiteral("Durand")},
       {{QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("05"), QStringLiteral("mp@y.fr")}},
       {QString(), QString(), QStringLiteral("Durand")}},
      {"Durand prend de Durand Luc",
       {QString(), QString(), QStringLiteral("Durand")},
       {{QStringLiteral("Durand"), QStringLiteral("Luc"), QStringLiteral("06"), longue}},
       {QStringLiteral("06"), longue, QStringLiteral("Durand")}},
      {"un mot commun de deux lettres ne compte pas",
       {QString(), QString(), QStringLiteral("Le Gall")},
       {{QStringLiteral("Le Brun"), QStringLiteral("Yves"), QStringLiteral("07"), QStringLiteral("lb@y.fr")}},
       {QString(), QString(), QStringLiteral("Le Gall")}},
      {"un NomContact NULL reste NULL",
       {QString(), QStringLiteral("deja@y.fr"), nul},
       {{QStringLiteral("Zoé"), QStringLiteral("Ève"), QStringLiteral("08"), QStringLiteral("z@y.fr")}},
       {QStringLiteral("08"), QStringLiteral("deja@y.fr"), nul}},
      {"un téléphone NULL n'est pas vide",
       {nul, QString(), QStringLiteral("Paul")},
       {{QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("09"), QStringLiteral("mp@y.fr")}},
       {nul, QStringLiteral("mp@y.fr"), QStringLiteral("Paul")}},
  };
  QList<qint64> nums;
  for (const Cas& c : cas) {
    // "Société" holds no legal form, so the other half of the step has no reason to stamp the row,
    // and the DtMAJ check below speaks for the copied fields only.
    const qint64 num = Societe({QStringLiteral("Société"), c.societe[0], c.societe[1], c.societe[2], QString(), QString()});
    for (const QVariantList& contact : c.contacts)
      Contact({num, contact[0], contact[1], contact[2], contact[3], QString(), QString(), QString()});
    nums << num;
  }
  ASSERT_TRUE(ModMaintenance::ConsoliderSocietes(*base));
  for (int i = 0; i < nums.size(); ++i) {
    const QVariantList l = Ligne(QStringLiteral("SELECT Telephone, Email, NomContact, DtMAJ FROM Societes WHERE Num = ?"), nums[i], 4);
    for (int k = 0; k < 3; ++k) {
      // NULL and empty text give the same toString(), so nullness is compared apart; without this
      // line a NULL turned into an empty string would pass.
      EXPECT_EQ(l[k].isNull(), cas[i].attendu[k].isNull()) << cas[i].nom << " " << k;
      EXPECT_EQ(l[k].toString(), cas[i].attendu[k].toString()) << cas[i].nom << " " << k;
    }
    EXPECT_EQ(l[3].toString(), kAvant) << cas[i].nom;
  }
}

// Needs no fixture, as both functions work on strings alone. An empty name agrees with any name,
// and so does "Zo" with Durand, while one shared word is enough otherwise, whatever its case and
// accents: Lefèvre matches LEFEVRE. "Le" shared by Le Brun and Le Gall does not count.
TEST(NomsMaintenance, SimilitudeEtNom) {
  const struct {
    const char* a;
    const char* b;
    bool similaires;
  } similitudes[] = {
      {"Martin Paul", "", true},         {"Martin Paul", "Durand", false}, {"Durand Luc", "Durand", true},
      {"Le Brun", "Le Gall", false},     {"Zo", "Durand", true},          {"Éric Lefèvre", "M. LEFEVRE", true},
  };
  for (const auto& c : similitudes)
    EXPECT_EQ(ModMaintenance::NomsSimilaires(U(c.a), U(c.b)), c.similaires) << c.a << " / " << c.b;
  // Digits are not all treated alike: 2 and 0 refuse the word and a final 3 does not, which is why
  // lefevre3 becomes a name in the address test. Length is not enough either, since brt is refused
  // where xyz passes.
  const struct {
    const char* mot;
    bool nom;
  } noms[] = {{"dupont", true}, {"d2", false}, {"dupont2", false}, {"dup0nt", false}, {"dupont3", true},
              {"xyz", true},    {"brt", false}, {"le", false}};
  for (const auto& c : noms) EXPECT_EQ(ModMaintenance::EstUnNom(U(c.mot)), c.nom) << c.mot;
}

// Two steps in the order the run uses them: names are first read out of the contacts' addresses,
// then companies without a contact are given one.
TEST_F(EtapesMaintenanceTest, NomsDepuisLAdresseEtContactsRecrees) {
  const qint64 soc = Societe({QStringLiteral("Lambert"), QString(), QString(), QString(), QString(), QString()});
  // Only an address of the form first name, dot, name changes the row, the name being put in
  // capitals. Three parts, the reverse order of dupont.jean, a second part that EstUnNom refuses
  // like d2, or nothing before the @ leave Nom and Prenom as they were.
  const struct {
    const char* email;
    const char* nom;
    const char* prenom;
    const char* nomApres;
    const char* prenomApres;
  } cas[] = {
      {"jean.dupont@lambert.fr", "Martin", "Paul", "DUPONT", "Jean"},
      {"jean.pierre.dupont@lambert.fr", "Martin", "Paul", "Martin", "Paul"},
      {"dupont.jean@lambert.fr", "Martin", "Paul", "Martin", "Paul"},
      {"jean.d2@lambert.fr", "Martin", "Paul", "Martin", "Paul"},
      {"marie.lefevre3@lambert.fr", "", "", "LEFEVRE3", "Marie"},
      {"@lambert.fr", "A", "B", "A", "B"},
  };
  QList<qint64> nums;
  for (const auto& c : cas)
    nums << Contact({soc, U(c.nom), U(c.prenom), QString(), U(c.email), QString(), QString(), QString()});
  ASSERT_TRUE(ModMaintenance::CreerNomsContacts(*base));
  for (int i = 0; i < nums.size(); ++i) {
    const QVariantList l = Ligne(QStringLiteral("SELECT Nom, Prenom, DtMAJ FROM Contacts WHERE Num = ?"), nums[i], 3);
    EXPECT_EQ(l[0].toString(), U(cas[i].nomApres)) << cas[i].email;
    EXPECT_EQ(l[1].toString(), U(cas[i].prenomApres)) << cas[i].email;
    // Even the rows whose names were rewritten keep their old stamp: this step does not mark a
    // contact as updated.
    EXPECT_EQ(l[2].toString(), kAvant) << cas[i].email;
  }

  // Contact rows from the company's contact name: only for a company without any.
  const qint64 seule = Societe({QStringLiteral("Seule"), QStringLiteral("01 23"), QStringLiteral("s@seule.fr"), U("Zoé d'Arc"),
                                QString(), QString()});
  // An empty NomContact offers no name to make a contact from. No row is looked up for this
  // company: the total of 7 further down would be 8 if it had received one.
  Societe({QStringLiteral("Vide"), QString(), QString(), QString(), QString(), QString()});
  const qint64 avecNulle = Societe({QStringLiteral("Nulle"), QString(), QString(), nul, QString(), QString()});
  ASSERT_TRUE(ModMaintenance::RecreerContactsSocietes(*base));
  // This company already has the six contacts of the table, so the step must add none to it.
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Contacts WHERE NumSoc = ?"), {soc}), 6);
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Contacts WHERE NumSoc = ?"), {avecNulle}), 0);
  // Six contacts from the table plus the one created for "Seule".
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Contacts")), 7);
  // The whole NomContact goes into Nom without being split, so Prenom stays empty, and phone and
  // e-mail come from the company. A created row, unlike a renamed one, carries the current time.
  const QVariantList cree = Ligne(QStringLiteral("SELECT Nom, Telephone, Email, Prenom, Mobile, DtMAJ FROM Contacts WHERE NumSoc = ?"), seule, 6);
  EXPECT_EQ(cree, (QVariantList{U("Zoé d'Arc"), QStringLiteral("01 23"), QStringLiteral("s@seule.fr"), QString(), QString(),
                                Horloge::TexteBase(kMaintenant)}));
}

TEST_F(EtapesMaintenanceTest, SitesWebDepuisLesAdressesHorsFournisseurs) {
  struct Cas {
    const char* nom;
    QVariant site;
    QStringList emails;
    QVariant attendu;
  };
  const Cas cas[] = {
      {"domaine propre", QString(), {QStringLiteral("a@gmail.com"), QStringLiteral("b@lambert-sa.fr"), QStringLiteral("c@autre.fr")},
       QStringLiteral("www.lambert-sa.fr")},
      {"fournisseurs seulement", QString(), {QStringLiteral("a@orange.fr"), QStringLiteral("b@wanadoo.fr")}, QString()},
      {"site déjà là", QStringLiteral("www.deja.fr"), {QStringLiteral("b@lambert.fr")}, QStringLiteral("www.deja.fr")},
      {"site NULL", nul, {QStringLiteral("b@lambert.fr")}, nul},
      {"adresse sans point", QString(), {QStringLiteral("b@localhost")}, QString()},
  };
  QList<qint64> nums;
  for (const Cas& c : cas) {
    const qint64 num = Societe({U(c.nom), QString(), QString(), QString(), c.site, QString()});
    // Insertion order matters: the expected site depends on which of the company's addresses comes
    // first.
    for (const QString& email : c.emails) Contact({num, QStringLiteral("N"), QString(), QString(), email, QString(), QString(), QString()});
    nums << num;
  }
  ASSERT_TRUE(ModMaintenance::CreerUrlSocietes(*base));
  for (int i = 0; i < nums.size(); ++i) {
    const QVariantList l = Ligne(QStringLiteral("SELECT SiteWeb, DtMAJ FROM Societes WHERE Num = ?"), nums[i], 2);
    // Compared apart from the text, because a NULL site must stay NULL and would otherwise look
    // the same as an empty one.
    EXPECT_EQ(l[0].isNull(), cas[i].attendu.isNull()) << cas[i].nom;
    EXPECT_EQ(l[0].toString(), cas[i].attendu.toString()) << cas[i].nom;
    EXPECT_EQ(l[1].toString(), kAvant) << cas[i].nom;
  }
}

TEST_F(EtapesMaintenanceTest, TachesAnciennesRequetesVidesNomsEnDoubleEtPostes) {
  // Lies after the frozen clock, so an event still carrying it has clearly not had its date
  // replaced.
  const QString nonDatee = QStringLiteral("2030-01-01 00:00:00");
  // The two ages sit on either side of the limit. From 17 December 2026, 91 days back is 17
  // September and 89 days back is 19 September; only the first event must be given its creation
  // date as DateEvenement.
  const QString il91 = Horloge::TexteBase(kMaintenant.addDays(-91));
  const QString il89 = Horloge::TexteBase(kMaintenant.addDays(-89));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                            "VALUES (1, ?, ?, 'jd', 'vieille'), (1, ?, ?, 'jd', 'récente')"),
                             {nonDatee, il91, nonDatee, il89}));
  // Rows already in the table would show up in the joined lists compared below, so it is emptied
  // before the test plants its own.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Requetes")));
  // Empty content removes a query, but NULL content does not. Of the two "Relance" the first
  // stays, and "relance" counts as another name because case matters here.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, ContenuReq) VALUES ('Vide', ''), ('Nulle', NULL), "
                                            "('Relance', 'a'), ('Relance', 'b'), ('relance', 'c')")));
  // Eight rows must come down to three: the repeated "Relance" to its first, both empty names and
  // DELETED gone, the NULL name kept, and "Devis" untouched.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele) VALUES ('Relance', 0), ('Relance', 0), "
                                            "('Relance', 0), ('', 0), ('', 0), ('DELETED', 0), (NULL, 0), ('Devis', 1)")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Processus (Description) VALUES ('Relance « été »'), ('Relance « été »')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Utilisateurs")));
  // Here a duplicate is a repeated pair of ComputerName and UserName, not a repeated Utilisateur:
  // jd2 shares PC1 and jd with the first jd and goes, while zoe on the same PC1 stays. Systeme is
  // kept in spite of its blank workstation.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Utilisateurs (Utilisateur, ComputerName, UserName) VALUES ('Systeme', '', ''), ('jd', 'PC1', 'jd'), "
      "('zoe', 'PC1', 'zoe'), ('jd2', 'PC1', 'jd'), ('ancien', 'PC2', 'x'), ('DELETED', 'PC3', 'y')")));

  ASSERT_TRUE(ModMaintenance::NettoyerTachesEtTables(*base));
  EXPECT_EQ(Texte(QStringLiteral("SELECT DateEvenement FROM Evenements WHERE Detail = 'vieille'")), il91);
  EXPECT_EQ(Texte(QStringLiteral("SELECT DtMAJ FROM Evenements WHERE Detail = 'vieille'")), Horloge::TexteBase(kMaintenant));
  EXPECT_EQ(Texte(QStringLiteral("SELECT DateEvenement FROM Evenements WHERE Detail = ?"), {U("récente")}), nonDatee);
  // The inner SELECT puts the rows in Num order before they are joined, so the expected text can
  // rely on it.
  EXPECT_EQ(Texte(QStringLiteral("SELECT group_concat(NomReq, '|') FROM (SELECT NomReq FROM Requetes ORDER BY Num)")),
            QStringLiteral("Nulle|Relance|relance"));
  // COLLATE BINARY asks for the exact case, so the row "relance" with content c cannot answer,
  // whatever collation the column has. The content a shows that the first duplicate is the one
  // kept.
  EXPECT_EQ(Texte(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = 'Relance' COLLATE BINARY")), QStringLiteral("a"));
  // group_concat skips NULL values, so without IFNULL the kept NULL name would be missing from the
  // list and its survival would go unseen.
  EXPECT_EQ(Texte(QStringLiteral("SELECT group_concat(IFNULL(NomModele, 'NULL'), '|') FROM (SELECT NomModele FROM Modeles ORDER BY Num)")),
            QStringLiteral("Relance|NULL|Devis"));
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Processus")), 1);
  EXPECT_EQ(Texte(QStringLiteral("SELECT group_concat(Utilisateur, '|') FROM (SELECT Utilisateur FROM Utilisateurs ORDER BY Num)")),
            QStringLiteral("Systeme|jd|zoe|ancien"));
  // The NULL name is counted in a debug record, not an error.
  const QString debug = JournalDebug();
  EXPECT_TRUE(debug.contains(QStringLiteral("Modeles.NomModele sans valeur"))) << qPrintable(debug);
}

// Covers a first name and a name written together in Nom, in either order, and the title, taken
// from the name, from the first name, from Fonction or from the start of Remarques.
TEST_F(EtapesMaintenanceTest, TitresEtNomsEcritsEnUnChamp) {
  const qint64 soc = Societe({QStringLiteral("Lambert"), QString(), QString(), QString(), QString(), QString()});
  // "Dominique" does not settle the title but "Directrice" gives Mme. A row with a title, like the
  // one with Dr, is left alone and its Nom is not even split. "Docteur" before the semicolon is
  // too long to be stored, so that title stays empty. In the last case the first name stood in
  // Nom, and the two fields are exchanged.
  const struct {
    const char* nom;
    const char* prenom;
    const char* titre;
    const char* fonction;
    const char* remarques;
    const char* nomApres;
    const char* prenomApres;
    const char* titreApres;
  } cas[] = {
      {"Jean Dupont", "", "", "", "", "Dupont", "Jean", "M."},
      {"Dupont Marie", "", "", "", "", "Dupont", "Marie", "Mme"},
      {"M. Jean Dupont", "", "", "", "", "Dupont", "Jean", "M."},
      {"Jean  Dupont", "", "", "", "", "Dupont", "Jean", "M."},
      {"Mme Durand Anne Sophie", "", "", "", "", "Durand", "Anne Sophie", "Mme"},
      {"Dupont", "Jean", "", "", "Mme; rappeler", "Dupont", "Jean", "Mme"},
      {"Lefèvre", "Dominique", "", "Directrice commerciale", "", "Lefèvre", "Dominique", "Mme"},
      {"Jean Dupont", "", "Dr", "", "", "Jean Dupont", "", "Dr"},
      {"Dupont", "Claude", "", "", "Docteur; à voir", "Dupont", "Claude", ""},
      {"Marie", "L'Hôte", "", "", "", "L'Hôte", "Marie", "Mme"},
  };
  QList<qint64> nums;
  for (const auto& c : cas)
    nums << Contact({soc, U(c.nom), U(c.prenom), QString(), QString(), U(c.titre), U(c.fonction), U(c.remarques)});
  QStringList avis;
  ModMaintenance::DefinirSuiviAvis([&avis](const QString& texte) { avis << texte; });
  ASSERT_TRUE(ModMaintenance::MajTitresContacts(*base));
  for (int i = 0; i < nums.size(); ++i) {
    const QVariantList l = Ligne(QStringLiteral("SELECT Nom, Prenom, Titre, DtMAJ FROM Contacts WHERE Num = ?"), nums[i], 4);
    EXPECT_EQ(l[0].toString(), U(cas[i].nomApres)) << cas[i].nom;
    EXPECT_EQ(l[1].toString(), U(cas[i].prenomApres)) << cas[i].nom;
    EXPECT_EQ(l[2].toString(), U(cas[i].titreApres)) << cas[i].nom;
    // The stamp depends on the title the row had before, not on the one it gets: Claude ends
    // without a title and is stamped all the same, and only the Dr row keeps 2020.
    EXPECT_EQ(l[3].toString() != kAvant, QByteArray(cas[i].titre).isEmpty()) << cas[i].nom;
  }
  // One notice per contact, the untouched Dr row included.
  ASSERT_EQ(avis.size(), nums.size());
  // The notice names the contact as it stands after the split: the first row was planted with
  // "Jean Dupont" as its Nom.
  EXPECT_EQ(avis.first(), QStringLiteral("Titres contacts : Dupont"));
  // The over-long title is named in a debug record.
  const QString debug = JournalDebug();
  // Index 8 is the "Docteur" row; its number must be in the log so that the contact can be found
  // again.
  EXPECT_TRUE(debug.contains(QString::number(nums[8]))) << qPrintable(debug);
}

// The run: notices to the bottom bar, trace lines, and the backup.
class LancementMaintenanceTest : public EtapesMaintenanceTest {
 protected:
  // The parent opens the base first. The witness bar is registered under the form's name before
  // that name is loaded, so the run's notices end up in its infos list, where tests can read them.
  void SetUp() override {
    EtapesMaintenanceTest::SetUp();
    Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinBasDePage; });
    bas = qobject_cast<TemoinBasDePage*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));
    ASSERT_NE(bas, nullptr);
    copie = Principale::Chemin + QStringLiteral("/Brennix-Backup.dat");
  }
  // Borrowed from Fenetres and not deleted here; it must not be used once the forms have been
  // unloaded.
  TemoinBasDePage* bas = nullptr;
  QString copie;
};

TEST_F(LancementMaintenanceTest, LesAvisLaTraceEtUneCopieSaine) {
  Societe({QStringLiteral("SARL Lambert"), QString(), QString(), QString(), QString(), QString()});
  // Refers to the company just inserted by its number, 1, which holds because the database is new.
  Contact({1, QStringLiteral("Jean Dupont"), QString(), QString(), QString(), QString(), QString(), QString()});
  // The temporary QFile closes at the end of the statement and leaves an empty file under the
  // former backup name, which the run is expected to remove.
  ASSERT_TRUE(QFile(Principale::Chemin + QStringLiteral("/Backup-Brennix.dat")).open(QIODevice::WriteOnly));
  {
    // Plays the remains of a copy that was cut short. The block closes the file before the run
    // starts, and the run must replace it, not stumble on it.
    QFile reste(copie + QStringLiteral(".tmp"));
    ASSERT_TRUE(reste.open(QIODevice::WriteOnly));
    reste.write("interrompu");
  }
  QStringList suivis;
  // Receives every notice as it is issued, so its list can be compared in full, which the bar's
  // list cannot.
  ModMaintenance::DefinirSuiviAvis([&suivis](const QString& texte) { suivis << texte; });
  LancerMaintenance();
  const QStringList etapes{QStringLiteral("Maintenance : Consolidation Societe"), U("Maintenance : Création noms Contacts"),
                           QStringLiteral("Maintenance : Creation Contact Soc"), QStringLiteral("Maintenance : Creation URL"),
                           U("Maintenance : Suppression tâche anciennes"), QStringLiteral("Maintenance : Titres")};
  QStringList attendus = etapes;
  // The only contact's notice comes after the title step's own notice and before the backup's.
  attendus << QStringLiteral("Titres contacts : Dupont") << QStringLiteral("Maintenance : Sauvegarde BD") << QStringLiteral("Fin maintenance");
  EXPECT_EQ(suivis, attendus);
  // The bar shows every step's notice; a row's notice only when 100 ms have
  // passed since the last one it showed.
  QStringList vus = bas->infos;
  vus.removeAll(QStringLiteral("Titres contacts : Dupont"));
  EXPECT_EQ(vus, QStringList(etapes) << QStringLiteral("Maintenance : Sauvegarde BD") << QStringLiteral("Fin maintenance"));
  const QString trace = Fichiers::LireFichier(TraceProcessus::Fichier());
  const QString jour = kMaintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // The trace has its own wording, distinct from the notices, and each label must directly follow
  // the frozen time, as in "17/12/2026 10:00:00 : Maintenance : URL".
  for (const char* texte : {" : Maintenance : Consolidatin Soc", " : Maintenance : Creation contacts", " : Maintenance : Ctcts Socs",
                            " : Maintenance : URL", " : Maintenance : Suppr tâches", " : Maintenance : Titres"})
    EXPECT_TRUE(trace.contains(jour + U(texte))) << texte;
  EXPECT_FALSE(QFileInfo::exists(Principale::Chemin + QStringLiteral("/Backup-Brennix.dat")));
  EXPECT_FALSE(QFileInfo::exists(copie + QStringLiteral(".tmp")));
  // Opened read-only so that checking the copy cannot change it.
  auto sauvee = Base::Ouvrir(copie, ModeOuverture::LectureSeule);
  ASSERT_TRUE(sauvee);
  EXPECT_EQ(sauvee->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
  // This value and the first name below were written by the steps, so finding them in the copy
  // proves that it was taken after the steps and not before.
  EXPECT_EQ(sauvee->Valeur(QStringLiteral("SELECT StatutJuridique FROM Societes")).valeur.toString(), QStringLiteral("SARL"));
  EXPECT_EQ(sauvee->Valeur(QStringLiteral("SELECT Prenom FROM Contacts")).valeur.toString(), QStringLiteral("Jean"));
}

TEST_F(LancementMaintenanceTest, UneSauvegardeImpossibleGardeLAncienneCopieEtNeDitPasFin) {
  {
    QFile ancienne(copie);
    ASSERT_TRUE(ancienne.open(QIODevice::WriteOnly));
    ancienne.write("copie d'hier");
  }
  // The temporary copy cannot be made: a folder holds its name.
  ASSERT_TRUE(QDir().mkpath(copie + QStringLiteral(".tmp/occupe")));
  const QString fin = LancerMaintenance();
  EXPECT_FALSE(bas->infos.contains(QStringLiteral("Fin maintenance")));
  EXPECT_TRUE(bas->infos.contains(QStringLiteral("Maintenance : Sauvegarde BD")));
  // The run's end says the backup failed, and that the former copy stays.
  EXPECT_TRUE(fin.startsWith(U("Maintenance terminée, mais la sauvegarde de la base a échoué : "))) << qPrintable(fin);
  EXPECT_TRUE(fin.endsWith(U("La sauvegarde précédente est conservée."))) << qPrintable(fin);
  // The text returned to the caller is also the last one shown on the bar. value() gives an empty
  // string for an index out of range, so an empty list fails the comparison without stopping the
  // program.
  EXPECT_EQ(bas->infos.value(bas->infos.size() - 1), fin);
  QFile ancienne(copie);
  ASSERT_TRUE(ancienne.open(QIODevice::ReadOnly));
  // The former copy is compared byte for byte: a failed backup must neither truncate nor replace
  // it.
  EXPECT_EQ(ancienne.readAll(), QByteArray("copie d'hier"));
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("SauvegarderBase")));
}

TEST_F(LancementMaintenanceTest, UneEtapeQuiEchoueArreteLaCourseAvantLaCopie) {
  {
    QFile ancienne(copie);
    ASSERT_TRUE(ancienne.open(QIODevice::WriteOnly));
    ancienne.write("copie d'hier");
  }
  // A table the URL step reads is gone.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Contacts")));
  const QString fin = LancerMaintenance();
  // The comparison ends before the step's name, so it holds for whichever step is the first to
  // need the missing table.
  EXPECT_TRUE(fin.startsWith(U("Maintenance interrompue à l'étape « "))) << qPrintable(fin);
  // Copying after a failed step would replace yesterday's good backup with a half-maintained base,
  // so the backup must not even be announced.
  EXPECT_FALSE(bas->infos.contains(QStringLiteral("Maintenance : Sauvegarde BD")));
  EXPECT_FALSE(bas->infos.contains(QStringLiteral("Fin maintenance")));
  QFile ancienne(copie);
  ASSERT_TRUE(ancienne.open(QIODevice::ReadOnly));
  EXPECT_EQ(ancienne.readAll(), QByteArray("copie d'hier"));
}

TEST_F(LancementMaintenanceTest, UnAutrePosteEcritPendantLaCopieEtEntreDeuxLots) {
  // A workstation's real wait for another's lock: the rollback journal has no
  // queue, and a writer that saves every few milliseconds can hold a waiter
  // off longer than the tests' short wait on a busy machine.
  ReglagesBase::Courants().attenteVerrouMs = 10000;
  // The wait has just been changed, so the base is let go and the connection closed before
  // reopening, for the new connection to be made under the longer wait.
  base.reset();
  FermerConnexion();
  base = OuvrirBase();
  ASSERT_TRUE(base);
  // 2,500 companies named "SARL ...": three batches of the legal-form step.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
      "INSERT INTO Societes (RaisonSociale, Telephone, Email, NomContact, SiteWeb) SELECT 'SARL ' || i, '01', 'a@b.fr', 'X', 'w' FROM n")));
  // The tool takes the database file, the number of rows to write and the user name to put on
  // them, by which the rows are counted afterwards.
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain");
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  int lots = 0;
  QStringList erreurs;
  // The hook blocks the run until the other process has finished. If the maintenance still held
  // its lock between two batches, that process could not write and would fail or use up its time.
  ModMaintenance::DefinirEntreLots([&] {
    // Another workstation saves one row between two batches, and waits for
    // nothing longer than its own write.
    QProcess poste;
    // Each call writes under a new name, poste1, poste2 and so on, so the final count can be set
    // against the number of calls.
    poste.start(outil, {fichier, QStringLiteral("1"), QStringLiteral("poste%1").arg(++lots)});
    // Failures are collected and not asserted here, since a fatal assertion would only leave the
    // lambda. A timeout with nothing on the error output still adds an entry, so it cannot pass
    // unnoticed.
    if (!poste.waitForFinished(30000) || poste.exitCode() != 0) erreurs << QString::fromLocal8Bit(poste.readAllStandardError());
  });
  // And another writes all through the run, backup included.
  QProcess continu;
  continu.start(outil, {fichier, QStringLiteral("300"), QStringLiteral("continu")});
  // Makes sure the other process is running before the maintenance begins, so that the two really
  // compete for the file.
  ASSERT_TRUE(continu.waitForStarted());
  LancerMaintenance();
  ASSERT_TRUE(continu.waitForFinished(60000));
  EXPECT_EQ(continu.exitCode(), 0) << continu.readAllStandardError().constData();
  // Every one of the 300 writes must have got through: the maintenance may delay another
  // workstation but not make it lose a row.
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'continu'")), 300);
  EXPECT_TRUE(erreurs.isEmpty()) << qPrintable(erreurs.join(u'\n'));
  EXPECT_GE(lots, 3) << qPrintable(JournalErreurs());
  // One row for each call of the hook, however many there were.
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur LIKE 'poste%'")), lots);
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Societes WHERE StatutJuridique = 'SARL'")), 2500);
  EXPECT_TRUE(bas->infos.contains(QStringLiteral("Fin maintenance"))) << qPrintable(JournalErreurs());
  auto sauvee = Base::Ouvrir(copie, ModeOuverture::LectureSeule);
  ASSERT_TRUE(sauvee);
  EXPECT_EQ(sauvee->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
  // The companies are counted, not the events, because how many events the copy holds depends on
  // the moment it was made.
  EXPECT_EQ(sauvee->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt(), 2500);
}

}  // namespace

// Contacts the duplicate removal marked for review keep their mark and their
// names through a whole run, and lend their marked name to nobody.
TEST_F(LancementMaintenanceTest, LesContactsMarquesEnDoubleGardentLeurMarqueEtLeurNom) {
  const qint64 soc = Societe({QStringLiteral("Acme"), QString(), QString(), QString(), QString(), QString()});
  const qint64 autre = Societe({QStringLiteral("Bêta"), QString(), QString(), QString(), QString(), QString()});
  // The copy written without blanks sorts after the one with blanks: it is
  // the one marked, though it came first.
  const struct {
    qint64 societe;
    const char* nom;
    const char* prenom;
    const char* telephone;
    const char* email;
  } plantes[] = {
      {soc, "Durand", "Paul", "0123456789", "paul.durand@acme.fr"},
      {soc, "Durand", "Paul", "01 23 45 67 89", "paul.durand@acme.fr"},
      {soc, "Durand", "Paul", "01.23.45.67.89", "paul.durand@acme.fr"},
      {autre, "Hélène", "", "0299887766", "helene@beta.fr"},
      {autre, "Hélène", "", "02 99 88 77 66", "helene@beta.fr"},
  };
  // A blank sorts before a dot and a dot before a digit, so of the three Durand phones "01 23 45
  // 67 89" comes first and stays unmarked, while the dotted and the unspaced ones are marked. With
  // one Hélène as well, that makes three.
  for (const auto& c : plantes)
    Contact({c.societe, U(c.nom), U(c.prenom), U(c.telephone), U(c.email), QString(), QString(), QString()});
  ASSERT_GE(ModMaintenance::MarquerContactsEnDouble(*base), 3);
  // Ordered by Num so that the lists read before and after the run can be compared row by row.
  const QString marques = QStringLiteral("SELECT Num, Nom, Prenom, Titre, Email FROM Contacts WHERE Nom LIKE 'A SUPPRIMER %' ORDER BY Num");
  // Queries the base anew at each call, so the same lambda gives the state before the run and the
  // state after it.
  const auto lire = [&] {
    QList<QVariantList> lignes;
    for (Enregistrements l = base->OuvrirEnregistrements(marques); !l.EstFin(); l.Suivant())
      lignes << QVariantList{l.Champ(0), l.Champ(1), l.Champ(2), l.Champ(3), l.Champ(4)};
    return lignes;
  };
  const QList<QVariantList> avant = lire();
  ASSERT_EQ(avant.size(), 3);
  LancerMaintenance();
  ASSERT_TRUE(bas->infos.contains(QStringLiteral("Fin maintenance")));
  // Compares whole rows. Without the mark being respected, the address paul.durand would put
  // DURAND back in Nom, and the title step would fill in Titre.
  EXPECT_EQ(lire(), avant);
  // The unmarked copies are still completed as before.
  EXPECT_EQ(Nombre(QStringLiteral("SELECT count(*) FROM Contacts WHERE Nom = 'DURAND' AND Prenom = 'Paul'")), 1);
  // Both companies start with an empty NomContact, which consolidation fills from a contact. Case
  // is ignored because names are recased on the way, so a borrowed mark might no longer be in
  // capitals.
  for (const qint64 s : {soc, autre}) {
    const QString nomContact = Texte(QStringLiteral("SELECT NomContact FROM Societes WHERE Num = ?"), {s});
    EXPECT_FALSE(nomContact.contains(QStringLiteral("supprimer"), Qt::CaseInsensitive)) << qPrintable(nomContact);
  }
}
