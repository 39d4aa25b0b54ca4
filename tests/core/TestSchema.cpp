// A new database is created whole at the current version.

#include "core/CleRecherche.h"
#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/Schema.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Creates a database file with Schema::CreerBaseVide, opens it through Base and checks what it
// holds: table and column order, the indexes the query planner picks, the column limits, and the
// stored filter queries. The fixture builds and opens a new file for each of its tests, so rows
// inserted by one test are not there for the next. The last test does without the fixture and uses
// a temporary folder of its own, because it checks the refusals of the creation itself.
const QStringList kTables = {"Societes", "Contacts",  "Evenements", "Messages", "Finance",  "Modeles",
                             "Campagnes", "Utilisateurs", "Liens",   "Processus", "Requetes", "Articles"};

// Provides an open read-write database in fichier and base. The parent SetUp runs first, before a
// folder is asked for.
class SchemaTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    fichier = Dossier(QStringLiteral("neuve")) + QStringLiteral("/Brennix.dat");
    // CreerBaseVide refuses a path that already holds a database, so the folder has to be without
    // one here. A fatal failure in SetUp makes gtest skip the test body, which is why the tests
    // use base without testing it for null.
    ASSERT_TRUE(Schema::CreerBaseVide(fichier));
    base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
  }
  QString fichier;
  std::shared_ptr<Base> base;
};

TEST_F(SchemaTest, ToutesLesTablesALaVersionTrois) {
  // Both sides are ordered lists, so a table moved in the creation order fails here just as a
  // missing one does.
  EXPECT_EQ(base->Tables(), kTables);
  EXPECT_EQ(base->Valeur(QStringLiteral("PRAGMA user_version")).valeur.toInt(), Schema::kVersion);
  for (const QString& table : kTables) {
    const QStringList colonnes = base->Colonnes(table);
    EXPECT_EQ(colonnes.first(), QStringLiteral("Num")) << qPrintable(table);
    // Takes the last two names: with the 13 columns of Contacts, mid starts at index 11. Appending
    // a column after DtMAJ would break this.
    EXPECT_EQ(colonnes.mid(colonnes.size() - 2), (QStringList{"NumDist", "DtMAJ"})) << qPrintable(table);
  }
  EXPECT_EQ(base->Colonnes(QStringLiteral("Societes")).size(), 34);
  EXPECT_EQ(base->Colonnes(QStringLiteral("Contacts")).size(), 13);
  EXPECT_EQ(base->Colonnes(QStringLiteral("Messages")).size(), 20);
  EXPECT_EQ(base->Colonnes(QStringLiteral("Finance")).size(), 56);
  EXPECT_EQ(base->Colonnes(QStringLiteral("Contacts")).at(1), QStringLiteral("NumSoc"));
}

// Asks SQLite for its plan instead of running the queries. A search through an index has "USING
// INDEX" in the detail column, while a plain table scan does not.
TEST_F(SchemaTest, LesRecherchesCourantesOntLeurIndex) {
  struct Cas {
    const char* requete;
  };
  const char* const requetes[] = {
      "SELECT * FROM Evenements WHERE NumSoc = 1",
      "SELECT * FROM Evenements WHERE Utilisateur = 'a' AND DateEvenement >= '2026-01-01'",
      "SELECT * FROM Contacts WHERE NumSoc = 1",
      "SELECT * FROM Messages WHERE EmailExpediteur = 'a@b.fr'",
      "SELECT * FROM Finance WHERE NumSoc = 1",
      "SELECT * FROM Contacts WHERE Nom >= 'du' AND Nom < 'dv'",
      "SELECT * FROM Contacts WHERE Prenom >= 'je' AND Prenom < 'jf'",
  };
  QStringList toutes;
  for (const char* requete : requetes) toutes << QString::fromLatin1(requete);
  for (const char* colonne : {"Contacts.Telephone", "Contacts.Mobile", "Societes.Telephone", "Societes.Fax"}) {
    const QStringList table = QString::fromLatin1(colonne).split(u'.');
    // FinNumero gives the SQL expression to compare with the last digits. SQLite uses an index on
    // an expression when the query spells the same expression, so the text comes from Schema and
    // is not retyped here.
    toutes << QStringLiteral("SELECT * FROM %1 WHERE %2 = '5678'").arg(table.at(0), Schema::FinNumero(table.at(1)));
  }
  toutes << QStringLiteral("SELECT * FROM Societes WHERE Email = 'a@b.fr'");
  // The beginning of a folded name, as the search box asks for it.
  for (const char* table : {"Societes:RaisonSociale", "Contacts:Nom", "Contacts:Prenom"}) {
    const QStringList morceaux = QString::fromLatin1(table).split(u':');
    QVariantList bornes;
    // Debut returns a condition with two placeholders and puts the lower and upper bounds in
    // bornes, in that order.
    const QString condition = CleRecherche::Debut(morceaux[1], QStringLiteral("L'École"), bornes);
    // The bounds are written into the text as literals, since the plan is opened from a bare
    // string. Each pattern includes its operator, so each placeholder gets its own bound, and a
    // quote inside a bound is doubled to keep the literal whole.
    toutes << QStringLiteral("SELECT * FROM %1 WHERE %2").arg(morceaux[0], condition)
                  .replace(QStringLiteral(">= ?"), QStringLiteral(">= '") + bornes[0].toString().replace(u'\'', QStringLiteral("''")) + u'\'')
                  .replace(QStringLiteral("< ?"), QStringLiteral("< '") + bornes[1].toString().replace(u'\'', QStringLiteral("''")) + u'\'');
  }
  for (const QString& requete : toutes) {
    Enregistrements plan = base->OuvrirEnregistrements(QStringLiteral("EXPLAIN QUERY PLAN ") + requete);
    // Fatal, because the detail column is then read from the first row of the plan.
    ASSERT_FALSE(plan.EstFin()) << requete.toStdString();
    EXPECT_TRUE(plan.Texte(QStringLiteral("detail")).contains(QStringLiteral("USING INDEX"))) << requete.toStdString();
  }
}

// Values on both sides of the limit: 101 characters are refused and 100 accepted. The two refusals
// after that show that Titre and Effectif are constrained by the database itself.
TEST_F(SchemaTest, UnNouvelArticleDeFactureRefuseLeTexteTropLong) {
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Finance (Article7) VALUES (?)"), {QString(101, u'x')}));
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (Article7) VALUES (?)"), {QString(100, u'x')}));
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Contacts (Titre) VALUES ('Madame')")));
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Societes (Effectif) VALUES ('dix')")));
}

TEST_F(SchemaTest, LesFiltresParDefautSelectionnentCeQueDitLeurNom) {
  // Read once, so that all the ages below are counted from the same instant.
  const QDateTime maintenant = QDateTime::currentDateTime();
  auto il_y_a = [&](int jours) { return Horloge::TexteBase(maintenant.addDays(-jours)); };
  // 1 new prospect, 2 old prospect and new client, 3 old client with an
  // old mail, 4 recent mail.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, DateCreation, DateClient) VALUES "
                                            "(1, ?, NULL), (2, ?, ?), (3, ?, ?), (4, ?, NULL)"),
                             {il_y_a(10), il_y_a(100), il_y_a(5), il_y_a(200), il_y_a(60), il_y_a(300)}));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure) VALUES (3, ?), (4, ?)"),
                             {il_y_a(12), il_y_a(2)}));
  struct Cas {
    QString filtre;
    QList<int> societes;
  };
  const Cas cas[] = {
      {QStringLiteral("Prospects de moins de 30 jours"), {1}},
      {QStringLiteral("Clients de moins de 30 jours"), {2}},
      {QStringLiteral("Clients de plus de 30 jours"), {3}},
      {QStringLiteral("E-mails reçus depuis 5 jours"), {4}},
  };
  // Runs the SQL text stored in Requetes for each filter. Company 2 was created 100 days ago but
  // became a client 5 days ago, so it counts as a recent client; the mail of company 3 is 12 days
  // old and misses the 5-day filter that company 4 passes with 2 days.
  for (const Cas& c : cas) {
    const QString sql = base->Valeur(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = ? AND "
                                                    "Categorie = 'Filtre'"),
                                     {c.filtre}).valeur
                            .toString();
    ASSERT_FALSE(sql.isEmpty()) << qPrintable(c.filtre);
    QList<int> trouvees;
    // The sort makes the list comparison stable. It is appended to the stored text, which must
    // therefore accept an ORDER BY at its end.
    for (Enregistrements e = base->OuvrirEnregistrements(sql + QStringLiteral(" ORDER BY Num")); !e.EstFin();
         e.Suivant())
      trouvees << int(e.Entier(QStringLiteral("Num")));
    EXPECT_EQ(trouvees, c.societes) << qPrintable(c.filtre);
  }
}

TEST(CreationBase, NeRemplacePasUneBaseExistanteEtNeLaissePasDeDemiFichier) {
  QTemporaryDir dossier;
  const QString fichier = dossier.path() + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  ErreurBase erreur;
  EXPECT_FALSE(Schema::CreerBaseVide(fichier, &erreur));
  EXPECT_TRUE(erreur.EstErreur());

  // An ordinary file stands where the next path needs a folder, so the creation fails whatever the
  // rights of the user running the test.
  QFile bouchon(dossier.path() + QStringLiteral("/fichier"));
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  EXPECT_FALSE(Schema::CreerBaseVide(dossier.path() + QStringLiteral("/fichier/sous/Brennix.dat"), &erreur));
  // The folder still holds just the first database and the blocking file: the failed creation left
  // nothing beside them.
  EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files),
            (QStringList{QStringLiteral("Brennix.dat"), QStringLiteral("fichier")}));
}

}  // namespace
