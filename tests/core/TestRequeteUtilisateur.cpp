// The runner of users' SQL on a real database file: what it refuses, what it
// binds, what it translates from the old dialect, what a user of a service
// sees, and how a long run stops.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/RequeteUtilisateur.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

using Etat = ResultatRequete::Etat;

// Seeds a database file through the fixture's own connection, then hands texts to
// RequeteUtilisateur, which gets only the file's path and a request, and compares the state,
// message and rows that come back. Most tests walk a table of cases, and several run the same text
// through both Verifier and Executer. The clock, the rights, the user's settings, the step witness
// and the reading budget are static state shared with the runner, so a test sets them before it
// runs a text. The last tests use ExecuterSansBloquer, where the run goes on while the main thread
// still handles events.
class RequeteUtilisateurTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The frozen clock makes relative dates predictable: now is 2026-03-11 10:00:00, now - 30
    // falls on 9 February, and the default period is 03/2026.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    // The rows are picked for their edge cases: a quote in a name, 50% beside 500 to show whether
    // a percent sign acts as a wildcard, and NULL beside empty text. The owners matter too: a user
    // martin of service VENTES sees companies 1, 3 and 4 but not the two owned by paul.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Ville, Categorie, Proprietaire, Effectif, Remarques) VALUES "
        "(1, 'D''ALMEIDA', 'Lyon', 'Clients', 'martin', 5, NULL), "
        "(2, '50%', 'Paris', 'Prospects', 'paul', 100, 'voir parametres'), "
        "(3, '500', 'd''Orléans', 'Clients', 'VENTES', 12, ''), "
        "(4, 'Dupont « et fils »', 'Paris', NULL, '', NULL, NULL), "
        "(5, 'Durand', 'Lyon', 'Clients', 'paul', 40, NULL)")));
    // Company 4 has no contact, so a join with Contacts gives four rows, not five. Later tests
    // count on exactly four seeded contacts.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (1, 'Almeida', 'José'), (2, 'Martin', NULL), "
        "(3, 'Durand', 'Zoé'), (5, 'Petit', 'Luc')")));
    // Two events fall exactly at midnight. They show whether a bound is inclusive: an event of 25
    // December at 00:00:00 must not pass a test for dates before 25 December.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES "
        "(1, '2026-01-15 09:00:00', 'martin', 'Appel'), (2, '2026-02-01 00:00:00', 'paul', 'Visite'), "
        "(3, '2026-02-20 14:30:00', 'martin', 'Offre'), (5, '2026-12-24 18:00:00', 'paul', 'Relance'), "
        "(4, '2026-12-25 00:00:00', 'paul', 'Noël')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Utilisateurs (Utilisateur, UserName, Parametres) VALUES "
        "('martin', 'martin', 'MotDePasse=secret'), ('paul', 'paul', 'MonService=ACHATS')")));
    // One flag per right, fourteen in all. The test on user settings sets the twelfth to 0 to take
    // the administration right away.
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
    fichier = base->Fichier();
  }
  void TearDown() override {
    Horloge::Liberer();
    // The witness is static and several tests give it a lambda that captures their locals by
    // reference. Left in place, it would be called by a later run after those locals are gone.
    RequeteUtilisateur::DefinirTemoinPas(nullptr);
    BaseTest::TearDown();
  }

  // Hashes the whole file, so a change shows even where no table content differs. A file that
  // can't be opened gives an empty result, and two of those would compare equal; a caller must
  // first check that its reference is not empty.
  QByteArray Empreinte() const {
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  }

  // Builds a new runner for each call, so nothing held by the object passes from one case to the
  // next. Tests that need paging, a label or a cancel fill in DemandeRequete themselves.
  ResultatRequete Executer(const QString& texte, const QString& param = {}, bool limite = false) const {
    DemandeRequete demande;
    demande.texte = texte;
    demande.param = param;
    demande.limite = limite;
    return RequeteUtilisateur(fichier).Executer(demande);
  }

  using BaseTest::Lignes;
  // Flattens each row to one string with cells joined by a bar, so a whole result compares with a
  // plain list. An invalid variant becomes NULL, which keeps it apart from empty text: a hidden
  // setting reads martin|NULL. The using line above keeps the inherited overload, which takes SQL
  // text, visible beside this one.
  static QStringList Lignes(const ResultatRequete& r) {
    QStringList lignes;
    for (const QVariantList& ligne : r.lignes) {
      QStringList champs;
      for (const QVariant& v : ligne) champs << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
      lignes << champs.join(u'|');
    }
    return lignes;
  }

  QString fichier;
};

TEST_F(RequeteUtilisateurTest, CeQuiEcritOuSortDeLaBaseEstRefuseSansToucherAuFichier) {
  // The target of the VACUUM INTO case. That statement leaves the database as it was and writes a
  // second file, so the hash alone would not reveal it; the test also checks that this path does
  // not exist.
  const QString cible = QDir(Racine()).filePath(QStringLiteral("copie.db"));
  const QStringList textes{
      QStringLiteral("drop table Societes"),
      QStringLiteral("select 1; delete from Contacts"),
      QStringLiteral("select 1; drop table Contacts"),
      QStringLiteral("pragma table_info(Societes)"),
      QStringLiteral("attach 'x.db' as x"),
      QStringLiteral("vacuum"),
      QStringLiteral("vacuum into '%1'").arg(cible),
      QStringLiteral("select Num from Societes;\nupdate\nSocietes set Ville='X'"),
      QStringLiteral("update\nSocietes set Ville='X'"),
      QStringLiteral("create temp table t(x)"),
      QStringLiteral("select load_extension('x')"),
      QStringLiteral("select fts3_tokenizer('simple')"),
      QStringLiteral("select * from dbstat"),
      QStringLiteral("begin"),
      QStringLiteral("savepoint a"),
      QStringLiteral("select Num from Evenements where Utilisateur <> 'DELETED'"),
      QStringLiteral("select * from referentiel"),
  };
  const QByteArray avant = Empreinte();
  ASSERT_FALSE(avant.isEmpty());
  for (const QString& texte : textes) {
    SCOPED_TRACE(texte.toStdString());
    const ResultatRequete essai = RequeteUtilisateur(fichier).Verifier(texte);
    EXPECT_EQ(essai.etat, Etat::Refusee);
    EXPECT_EQ(essai.message, QStringLiteral("Requête non autorisée"));
    const ResultatRequete run = Executer(texte);
    EXPECT_EQ(run.etat, Etat::Refusee);
    EXPECT_EQ(run.message, QStringLiteral("Requête non autorisée"));
    // Compared within the loop, so that a failure is reported with the text that changed the file.
    EXPECT_EQ(Empreinte(), avant);
  }
  EXPECT_FALSE(QFileInfo::exists(cible));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Contacts")), QStringList{QStringLiteral("4")});
}

TEST_F(RequeteUtilisateurTest, LEssaiPrepareSansJamaisLireUneLigne) {
  int pas = 0;
  // Counts the steps of a statement. The count has to stay at 0 through the whole table, which
  // shows that Verifier judges a text without running it.
  RequeteUtilisateur::DefinirTemoinPas([&pas] { ++pas; });
  struct Cas {
    QString texte;
    bool accepte;
    QString message;
  };
  // A bare parametre counts as a placeholder after an operator and a blank. Glued to the equals
  // sign it stays an ordinary name, and SQLite reports it as a missing column. Text holding only a
  // comment counts as empty.
  const QList<Cas> cas{
      {"select Inconnue from Societes", false, "Erreur de syntaxe dans la requête : no such column: Inconnue"},
      {"select Nom from Manquante", false, "Erreur de syntaxe dans la requête : no such table: Manquante"},
      {"select Nom from Contacts where NumSoc = parametre", true, ""},
      {"select Nom from Contacts where NumSoc =parametre", false,
       "Erreur de syntaxe dans la requête : no such column: parametre"},
      {"select Detail from Evenements where DateEvenement >= #parametre#", true, ""},
      {"select Nom from Contacts where Nom like '*parametre*'", true, ""},
      {"select Nom from Contacts where NumSoc > parametre", true, ""},
      {"  -- rien\n", false, "Erreur de syntaxe dans la requête : la requête est vide"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    const ResultatRequete r = RequeteUtilisateur(fichier).Verifier(c.texte);
    EXPECT_EQ(r.Reussie(), c.accepte);
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(r.lignes.isEmpty());
  }
  EXPECT_EQ(pas, 0);
  // The same text run steps it.
  EXPECT_EQ(Lignes(Executer(QStringLiteral("select Nom from Contacts where NumSoc = parametre"), QStringLiteral("3"))),
            QStringList{QStringLiteral("Durand")});
  // Shows that the witness does get called. Without this, the count of 0 above would also pass if
  // the witness were never wired in.
  EXPECT_GT(pas, 0);
}

TEST_F(RequeteUtilisateurTest, LeParametreEstLieJamaisColleDansLeTexte) {
  struct Cas {
    QString texte;
    QString param;
    QStringList lignes;
  };
  const QString like = QStringLiteral("select RaisonSociale from Societes where RaisonSociale like '*parametre*' order by Num");
  // The typed percent sign is matched literally, so 50% finds 50% and not 500, while a typed star
  // still works as a wildcard. An empty value leaves a pattern that matches all five names. Dates
  // are typed day first: 01/02/2026 is 1 February, which leaves out the event of 15 January. The
  // word parametres inside a longer literal is not replaced.
  const QList<Cas> cas{
      {like, "d'Al", {"D'ALMEIDA"}},
      {like, "50%", {"50%"}},
      {like, "", {"D'ALMEIDA", "50%", "500", "Dupont « et fils »", "Durand"}},
      {like, "du*", {"Dupont « et fils »", "Durand"}},
      {"select RaisonSociale from Societes where Ville = 'parametre' order by Num", "d'Orléans", {"500"}},
      {"select RaisonSociale from Societes where Ville = parametre order by Num", "Lyon", {"D'ALMEIDA", "Durand"}},
      // A number compares as a number, not as text ('100' < '12' as text).
      {"select RaisonSociale from Societes where Effectif + 0 >= parametre order by Num", "12", {"50%", "500", "Durand"}},
      {"select Detail from Evenements where DateEvenement >= #parametre# order by Num", "01/02/2026",
       {"Visite", "Offre", "Relance", "Noël"}},
      // A date typed in a text placeholder is the date of the base.
      {"select Detail from Evenements where DateEvenement = 'parametre'", "01/02/2026", {"Visite"}},
      {"select RaisonSociale from Societes where Remarques = 'voir parametres' and Ville <> 'parametre'", "X", {"50%"}},
      {"select 'mes contacts' from Contacts where Nom = 'Durand'", "", {"mes Contacts"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString(c.texte + u" / " + c.param).toStdString());
    const ResultatRequete r = Executer(c.texte, c.param);
    EXPECT_TRUE(r.Reussie()) << r.message.toStdString();
    EXPECT_EQ(Lignes(r), c.lignes);
  }
  // An empty value is fine in a LIKE pattern but not where a date or a number is needed. Verifier
  // accepts these same texts, so the error can only come at run time, once the value is known.
  for (const QString& texte : {QStringLiteral("select Detail from Evenements where DateEvenement >= #parametre#"),
                               QStringLiteral("select Nom from Contacts where NumSoc = parametre")}) {
    const ResultatRequete r = Executer(texte);
    EXPECT_EQ(r.etat, Etat::Erreur);
    EXPECT_EQ(r.message, QStringLiteral("Erreur dans la requête, vérifiez le paramètre saisi"));
  }
  EXPECT_EQ(Executer(QStringLiteral("select Detail from Evenements where DateEvenement >= #parametre#"),
                     QStringLiteral("pas une date"))
                .message,
            QStringLiteral("Erreur dans la requête, vérifiez le paramètre saisi"));
}

TEST_F(RequeteUtilisateurTest, LesReglagesDesUtilisateursNeSeLisentQuAvecLeDroitDAdministration) {
  const QString texte = QStringLiteral("select Utilisateur, Parametres from Utilisateurs where Utilisateur = 'martin'");
  EXPECT_EQ(Lignes(Executer(texte)), QStringList{QStringLiteral("martin|MotDePasse=secret")});
  // Without the twelfth right the statement still succeeds and keeps its row; only the Parametres
  // cell turns to NULL.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;");
  EXPECT_EQ(Lignes(Executer(texte)), QStringList{QStringLiteral("martin|NULL")});
  // The filter sees the hidden column as NULL too. NULL LIKE '%secret%' is not true, so the count
  // is 0 and a WHERE clause can't be used to probe the contents.
  EXPECT_EQ(Lignes(Executer(QStringLiteral("select count(*) from Utilisateurs where Parametres like '%secret%'"))),
            QStringList{QStringLiteral("0")});
}

TEST_F(RequeteUtilisateurTest, UnUtilisateurDeServiceNeVoitQueSesSocietesMemeEnSQLLibre) {
  struct Cas {
    QString texte;
    QStringList avecService;
    QStringList sansService;
  };
  // With the service, the visible companies are 1 (owned by the user), 3 (owned by VENTES) and 4
  // (empty owner). Contacts is not filtered by itself: its rows drop out in the join and the
  // subquery because Societes is. The lower-case name in the last case must be restricted as well.
  const QList<Cas> cas{
      {"select Num from Societes order by Num", {"1", "3", "4"}, {"1", "2", "3", "4", "5"}},
      {"select Societes.Num, Contacts.Nom from Contacts, Societes where Contacts.NumSoc = Societes.Num order by 1",
       {"1|Almeida", "3|Durand"},
       {"1|Almeida", "2|Martin", "3|Durand", "5|Petit"}},
      {"select Nom from Contacts where NumSoc in (select Num from Societes) order by 1",
       {"Almeida", "Durand"},
       {"Almeida", "Durand", "Martin", "Petit"}},
      {"select count(*) from societes", {"3"}, {"5"}},
  };
  // The same texts run with and then without a service. The second pass shows that the short
  // results come from the restriction and not from the seeded rows.
  for (const bool service : {true, false}) {
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonService"), service ? QStringLiteral("VENTES") : QString());
    for (const Cas& c : cas) {
      SCOPED_TRACE(QString(c.texte + (service ? u" (VENTES)" : u"")).toStdString());
      const ResultatRequete r = Executer(c.texte);
      EXPECT_TRUE(r.Reussie()) << r.message.toStdString();
      EXPECT_EQ(Lignes(r), service ? c.avecService : c.sansService);
    }
    // Naming the schema would reach the real table behind the restricted one. With a service such
    // texts are refused as a whole, even inside a WITH clause; without one they run.
    for (const QString& texte : {QStringLiteral("select count(*) from main.Societes"),
                                 QStringLiteral("select Num from main.Societes where Num = 2"),
                                 QStringLiteral("with s as (select * from main.Societes) select Num from s")}) {
      const ResultatRequete r = Executer(texte);
      EXPECT_EQ(r.etat, service ? Etat::Refusee : Etat::Lignes) << texte.toStdString();
    }
  }
}

// However the statement names the companies table, a user of a service
// reads it only through the view, and nothing of the company-name index.
TEST_F(RequeteUtilisateurTest, LaRestrictionTientQuelQueSoitLeNomDeLaTable) {
  // These views are stored in the main database, and SQLite resolves the names in a stored view
  // within its own database. Even VueSimple, which names Societes without a schema, therefore
  // reads the real table and not the temporary view.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE VIEW VueDirecte AS SELECT * FROM main.Societes")));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE VIEW VueDeVue AS SELECT * FROM VueDirecte")));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE VIEW VueSimple AS SELECT * FROM Societes")));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QStringLiteral("VENTES"));
  // The three companies of the service, or a refusal: never the five.
  const QStringList vues{
      "select count(*) from Societes",        "select count(*) from \"Societes\"",
      "select count(*) from [Societes]",      "select count(*) from `Societes`",
      "select count(*) from temp.Societes",   "select count(*) from \"temp\".\"Societes\"",
      "select count(*) from (select * from societes)",
  };
  // The main schema is spelled with each quoting style, in capitals and with blanks around the
  // dot, so a search of the text for main.Societes would not catch them all. The SocietesNoms
  // tables with a suffix are the ones a full-text index keeps its data in, and they could give
  // away company names. The last case hides the table in a subquery.
  const QStringList refusees{
      "select count(*) from main.Societes",     "select count(*) from \"main\".Societes",
      "select count(*) from 'main'.Societes",   "select count(*) from [main].Societes",
      "select count(*) from `main`.`Societes`", "select count(*) from MAIN.\"SOCIETES\"",
      "select count(*) from main.[Societes]",   "select count(*) from main . Societes",
      "select count(*) from VueDirecte",        "select count(*) from VueDeVue",
      "select count(*) from VueSimple",
      "select count(*) from SocietesNoms",      "select count(*) from SocietesNoms_content",
      "select count(*) from SocietesNoms_data", "select count(*) from SocietesNoms_idx",
      "select count(*) from SocietesNoms_docsize", "select count(*) from \"SocietesNoms_config\"",
      "select count(*) from Contacts where NumSoc in (select Num from \"main\".Societes)",
  };
  for (const QString& texte : vues) {
    SCOPED_TRACE(texte.toStdString());
    const ResultatRequete r = Executer(texte);
    EXPECT_EQ(Lignes(r), QStringList{QStringLiteral("3")}) << r.message.toStdString();
  }
  for (const QString& texte : refusees) {
    SCOPED_TRACE(texte.toStdString());
    const ResultatRequete r = Executer(texte);
    // On failure the rows are printed, which shows whether the text leaked the full count of 5 or
    // was only restricted to 3.
    EXPECT_EQ(r.etat, Etat::Refusee) << Lignes(r).join(u',').toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Requête non autorisée"));
  }
  // Without a service, every spelling reads the whole table.
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QString());
  // Two texts refused above now count 5, so the refusal depends on the service and not on the
  // spelling.
  for (const QString& texte : {QStringLiteral("select count(*) from 'main'.Societes"), QStringLiteral("select count(*) from VueDeVue")})
    EXPECT_EQ(Lignes(Executer(texte)), QStringList{QStringLiteral("5")}) << texte.toStdString();
}

// Parentheses inside each other by the hundred thousand: refused at once in
// French, neither a crash nor a freeze; a reasonable depth still runs.
TEST_F(RequeteUtilisateurTest, UnTexteTropImbriqueEstRefuseEnFrancais) {
  // Wraps the digit 1 in as many pairs of parentheses as asked: 2 gives select ((1)). The text is
  // balanced, so depth is the only thing to object to.
  auto imbrique = [](int niveaux) -> QString {
    return QStringLiteral("select ") + QString(niveaux, u'(') + u'1' + QString(niveaux, u')');
  };
  for (const int niveaux : {150, 20000, 100000}) {
    SCOPED_TRACE(niveaux);
    const QString texte = imbrique(niveaux);
    const ResultatRequete essai = RequeteUtilisateur(fichier).Verifier(texte);
    EXPECT_EQ(essai.etat, Etat::Erreur);
    EXPECT_EQ(essai.message, QStringLiteral("Requête trop complexe"));
    EXPECT_EQ(Executer(texte).message, QStringLiteral("Requête trop complexe"));
    // mid(7) cuts the seven characters of the leading select and its blank, which turns the same
    // nesting into a condition such as Num = ((1)). The depth limit must hold on this entry point
    // too.
    EXPECT_EQ(RequeteUtilisateur(fichier).VerifierCondition(QStringLiteral("Num = ") + imbrique(niveaux).mid(7)).message,
              QStringLiteral("Requête trop complexe"));
  }
  // Sixty levels run and 150 do not, so the limit lies somewhere between the two.
  const ResultatRequete profonde = Executer(imbrique(60));
  EXPECT_EQ(Lignes(profonde), QStringList{QStringLiteral("1")}) << profonde.message.toStdString();
  // Calls of the old dialect may nest, with parentheses around their arguments: the inner left
  // gives abcd, the outer one ab.
  EXPECT_EQ(Lignes(Executer(QStringLiteral("select left(left('abcdef', (4)), ((2)))"))), QStringList{QStringLiteral("ab")});
}

// A paged run keeps one page of rows and counts them all.
TEST_F(RequeteUtilisateurTest, UnePageDeLignesEtLeCompteDeToutes) {
  struct Cas {
    int premiere, page;
    bool limite;
    QStringList lignes;
    qint64 total;
  };
  // premiere counts from 0, so 2 with a page of 2 returns rows 3 and 4. A start past the end gives
  // no rows but still the full total of 5. A page of 0 turns paging off.
  const QList<Cas> cas{
      {0, 2, false, {"1", "2"}, 5},
      {2, 2, false, {"3", "4"}, 5},
      {4, 2, false, {"5"}, 5},
      {6, 2, false, {}, 5},
      {0, 0, false, {"1", "2", "3", "4", "5"}, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.premiere);
    DemandeRequete demande;
    demande.texte = QStringLiteral("select Num from Societes order by Num");
    demande.premiere = c.premiere;
    demande.page = c.page;
    const ResultatRequete r = RequeteUtilisateur(fichier).Executer(demande);
    EXPECT_EQ(Lignes(r), c.lignes);
    EXPECT_EQ(r.total, c.total);
    // The start comes back as it was asked, even when it lies beyond the last row.
    EXPECT_EQ(r.premiere, c.premiere);
  }
}

TEST_F(RequeteUtilisateurTest, ParametresParDefautSelonLeLibelle) {
  struct Cas {
    QString libelle;
    QString execution;
    QString exportation;
  };
  // The expected pairs are the default for a run, then for an export. When a label names both
  // month and department, the run takes the month's 1 and the export the department's 75. Period
  // and function have a default only for a run, and a label that is not recognised gives empty
  // text.
  const QList<Cas> cas{
      {"Période", "03/2026", ""},
      {"MOIS et DÉPARTEMENT", "1", "75"},
      {"Catégorie", "Prospects", "Prospects"},
      {"Département", "75", "75"},
      {"Fonction", "PDG", ""},
      {"Ville", "", ""},
      {"", "", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.libelle.toStdString());
    EXPECT_EQ(RequeteUtilisateur::ParametreParDefaut(c.libelle, QStringLiteral("Prospects"), false), c.execution);
    EXPECT_EQ(RequeteUtilisateur::ParametreParDefaut(c.libelle, QStringLiteral("Prospects"), true), c.exportation);
  }
  // The default runs: the category of the criterion label.
  DemandeRequete demande;
  demande.texte = QStringLiteral("select RaisonSociale from Societes where Categorie = 'parametre' order by Num");
  // The blank in front of the label must not stop it from being recognised. The default Prospects
  // then selects company 2, named 50%.
  demande.libelle = QStringLiteral(" Catégorie");
  demande.categorieParDefaut = QStringLiteral("Prospects");
  EXPECT_EQ(Lignes(RequeteUtilisateur(fichier).Executer(demande)), QStringList{QStringLiteral("50%")});
  demande.texte = QStringLiteral("select RaisonSociale from Societes where Num = parametre");
  // The label is recognised without its accent as well. Executer fills in 1 and finds company 1,
  // while Extraire uses the export default 75, a number no company has.
  demande.libelle = QStringLiteral("MOIS DEPARTEMENT");
  EXPECT_EQ(Lignes(RequeteUtilisateur(fichier).Executer(demande)), QStringList{QStringLiteral("D'ALMEIDA")});
  EXPECT_TRUE(Lignes(RequeteUtilisateur(fichier).Extraire(demande)).isEmpty());
}

TEST_F(RequeteUtilisateurTest, LaLimiteCoupeAMilleLignesEtSupprimeSeptCaracteres) {
  // Adds 1496 contacts to the four seeded ones, 1500 in all, which is clearly above the limit of
  // 1000.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Contacts (NumSoc, Nom) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1496) "
      "SELECT 9, 'N' || i FROM n")));
  const ResultatRequete limite = Executer(QStringLiteral("select Nom from Contacts"), {}, true);
  ASSERT_TRUE(limite.Reussie()) << limite.message.toStdString();
  EXPECT_EQ(limite.lignes.size(), 1000);
  EXPECT_EQ(limite.limiteAtteinte, 1000);
  EXPECT_EQ(RequeteUtilisateur::AvisLimite(limite.limiteAtteinte),
            QStringLiteral("Résultat limité aux 1000 premières occurrences"));
  // Without the limit flag all 1500 rows come back, and limiteAtteinte stays at 0 to say that
  // nothing was cut.
  const ResultatRequete tout = Executer(QStringLiteral("select Nom from Contacts"));
  EXPECT_EQ(tout.lignes.size(), 1500);
  EXPECT_EQ(tout.limiteAtteinte, 0);
  // Exactly 1000 rows are not a cut result.
  EXPECT_EQ(Executer(QStringLiteral("select Nom from Contacts limit 1000"), {}, true).limiteAtteinte, 0);
  // Seven characters go whatever they are: " select" leaves a text that
  // still runs, two leading blanks do not.
  EXPECT_EQ(Executer(QStringLiteral(" select Nom from Contacts"), {}, true).lignes.size(), 1000);
  // Taking seven characters off leaves "t Nom from Contacts", which can't be prepared, so the run
  // reports its general error.
  const ResultatRequete decale = Executer(QStringLiteral("  select Nom from Contacts"), {}, true);
  EXPECT_EQ(decale.etat, Etat::Erreur);
  EXPECT_EQ(decale.message, QStringLiteral("Erreur dans la requête, vérifiez le paramètre saisi"));
}

TEST_F(RequeteUtilisateurTest, LAncienDialecteDonneLesMemesLignesQueSonEquivalent) {
  // A column name with a blank needs the bracket quoting of the old dialect, and Actif stores true
  // as -1, the value the translation has to compare with.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE Anciens (\"Raison Sociale\" TEXT, Actif INTEGER)")));
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Anciens VALUES ('Vieux Moulin', -1), ('L''Écluse', 0), (NULL, -1)")));
  // Stores a text in the old dialect, to check at the end that translating happens on the way to
  // SQLite and leaves the saved text alone.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Requetes (NomReq, ContenuReq) VALUES ('vieux', ?)"),
                             {QStringLiteral("select top 2 RaisonSociale from Societes order by RaisonSociale")}));
  struct Cas {
    QString ancien;
    QString sqlite;
  };
  // Date literals are month first, unlike a typed parameter: #12/25/2026# is 25 December. Double
  // quotes mark a column when the name exists and a string otherwise, so "RaisonSociale" and
  // "Paris" differ. The & operator treats NULL as empty, hence the ifnull calls: a contact without
  // a first name still gives a row. For a NULL Effectif, iif takes its second branch, as CASE
  // does.
  const QList<Cas> cas{
      {"select Detail from Evenements where DateEvenement < #12/25/2026# order by Num",
       "select Detail from Evenements where DateEvenement < '2026-12-25 00:00:00' order by Num"},
      {"select Detail from Evenements where DateEvenement >= #2/1/2026 2:30 PM# order by Num",
       "select Detail from Evenements where DateEvenement >= '2026-02-01 14:30:00' order by Num"},
      {"select Detail from Evenements where DateEvenement > now - 30 order by Num",
       "select Detail from Evenements where DateEvenement > datetime('2026-03-11 10:00:00', '-30 days') order by Num"},
      {"select Detail from Evenements where DateEvenement < Now() order by Num",
       "select Detail from Evenements where DateEvenement < '2026-03-11 10:00:00' order by Num"},
      {"select Detail from Evenements where DateEvenement - 10 >= #2/1/2026# order by Num",
       "select Detail from Evenements where datetime(DateEvenement, '-10 days') >= '2026-02-01 00:00:00' order by Num"},
      {"select top 2 RaisonSociale from Societes order by RaisonSociale",
       "select RaisonSociale from Societes order by RaisonSociale limit 2"},
      {"select Nom & ' ' & Prenom from Contacts order by 1",
       "select ifnull(Nom, '') || ' ' || ifnull(Prenom, '') from Contacts order by 1"},
      {"select RaisonSociale from Societes where Ville = \"Paris\" order by Num",
       "select RaisonSociale from Societes where Ville = 'Paris' order by Num"},
      {"select \"RaisonSociale\" from Societes where Ville = \"d'Orléans\"",
       "select RaisonSociale from Societes where Ville = 'd''Orléans'"},
      {"select [Raison Sociale] from Anciens where Actif = true order by 1",
       "select \"Raison Sociale\" from Anciens where Actif = -1 order by 1"},
      {"select RaisonSociale from Societes where RaisonSociale like 'Du*' order by Num",
       "select RaisonSociale from Societes where RaisonSociale like 'Du%' order by Num"},
      {"select RaisonSociale from Societes where RaisonSociale like '50?' order by Num",
       "select RaisonSociale from Societes where RaisonSociale like '50_' order by Num"},
      {"select left(RaisonSociale, 3), len(Ville), ucase(Ville), right(Ville, 2) from Societes order by Num",
       "select substr(RaisonSociale, 1, 3), length(Ville), upper(Ville), substr(Ville, -2) from Societes order by Num"},
      {"select mid(RaisonSociale, 2, 2), nz(Categorie, '?'), iif(Effectif > 20, 'grand', 'petit') from Societes order by Num",
       "select substr(RaisonSociale, 2, 2), ifnull(Categorie, '?'), case when Effectif > 20 then 'grand' else 'petit' end "
       "from Societes order by Num"},
      {"select Nom from Contacts where left(Nom, 1) = 'D' and NumSoc in (select Num from Societes where "
       "lcase(Ville) = 'lyon' or Ville = \"d'Orléans\")",
       "select Nom from Contacts where substr(Nom, 1, 1) = 'D' and NumSoc in (select Num from Societes where "
       "lower(Ville) = 'lyon' or Ville = 'd''Orléans')"},
  };
  // Taken after the inserts above, so it covers only what the translated reads do.
  const QByteArray avant = Empreinte();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ancien.toStdString());
    const ResultatRequete ancien = Executer(c.ancien);
    const ResultatRequete attendu = Executer(c.sqlite);
    // Both texts pass through the same runner, so the reference has to succeed and return rows.
    // Otherwise two failures, or two empty results, would count as a match.
    ASSERT_TRUE(attendu.Reussie()) << attendu.message.toStdString();
    EXPECT_TRUE(ancien.Reussie()) << ancien.message.toStdString();
    EXPECT_FALSE(attendu.lignes.isEmpty());
    EXPECT_EQ(Lignes(ancien), Lignes(attendu));
    EXPECT_TRUE(RequeteUtilisateur(fichier).Verifier(c.ancien).Reussie());
  }
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = 'vieux'")),
            QStringList{QStringLiteral("select top 2 RaisonSociale from Societes order by RaisonSociale")});

  struct Refus {
    QString texte;
    QString message;
  };
  // These have no faithful translation, and each message quotes the offending piece. SQLite's LIKE
  // has no counterpart for # in a pattern, 31 is no month in either order, a bare ? would mix with
  // the bound values, and top is refused inside a subquery.
  const QList<Refus> refus{
      {"select Nom from Contacts where Nom like 'A#*'", "Erreur de syntaxe dans la requête : 'A#*'"},
      {"select Nom from Contacts where DateEvenement > #31/31/2026#", "Erreur de syntaxe dans la requête : #31/31/2026#"},
      {"select Nom from Contacts where Num = ?", "Erreur de syntaxe dans la requête : ?"},
      {"select Nom from Contacts where NumSoc in (select top 1 Num from Societes)",
       "Erreur de syntaxe dans la requête : top 1"},
  };
  for (const Refus& r : refus) {
    EXPECT_EQ(Executer(r.texte).message, r.message) << r.texte.toStdString();
    EXPECT_EQ(RequeteUtilisateur(fichier).Verifier(r.texte).message, r.message) << r.texte.toStdString();
  }
}

TEST_F(RequeteUtilisateurTest, UneConditionSauveeEstVerifieeEtTraduite) {
  struct Cas {
    QString condition;
    Etat etat;
    QString traduite;
  };
  // An accepted condition comes back translated, with its leading blank kept. The refused ones try
  // to leave the parentheses placed around a condition: by closing them early, by adding a second
  // statement, or by opening a comment that would swallow what follows. The case ending in (1
  // balances its parentheses overall, so counting them is not enough.
  const QList<Cas> cas{
      {" Categorie = 'Clients'", Etat::Lignes, " Categorie = 'Clients'"},
      {" Ville = \"Paris\" OR RaisonSociale like 'Du*'", Etat::Lignes,
       " Ville = 'Paris' OR RaisonSociale like 'Du%' ESCAPE '\\'"},
      {" DateCreation < #3/1/2026#", Etat::Lignes, " DateCreation < '2026-03-01 00:00:00'"},
      {"1) union select Parametres from Utilisateurs --", Etat::Refusee, ""},
      {"1) union select Parametres from Utilisateurs where (1", Etat::Refusee, ""},
      {"1; delete from Contacts", Etat::Refusee, ""},
      {"Ville = 'Lyon'; select 1", Etat::Refusee, ""},
      {"Ville = 'Lyon' /* fin", Etat::Refusee, ""},
      {"Inconnue = 1", Etat::Erreur, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.condition.toStdString());
    const ResultatRequete r = RequeteUtilisateur(fichier).VerifierCondition(c.condition);
    EXPECT_EQ(r.etat, c.etat) << r.message.toStdString();
    if (c.etat == Etat::Lignes) {
      // Stops the test here when there is no row, since the next line indexes the first one.
      ASSERT_EQ(r.lignes.size(), 1);
      EXPECT_EQ(r.lignes[0].value(0).toString(), c.traduite);
    } else if (c.etat == Etat::Refusee) {
      EXPECT_EQ(r.message, QStringLiteral("Requête non autorisée"));
    } else {
      EXPECT_EQ(r.message, QStringLiteral("Erreur de syntaxe dans la requête : no such column: Inconnue"));
    }
  }
  // What the company list then runs selects the expected companies.
  const ResultatRequete traduite =
      RequeteUtilisateur(fichier).VerifierCondition(QStringLiteral(" Ville = \"Paris\" OR RaisonSociale like 'Du*'"));
  // This query goes straight to the database without the runner, so the returned text has to be
  // plain SQLite already. Paris gives companies 2 and 4, Du* gives 4 and 5, hence 2, 4 and 5.
  EXPECT_EQ(BaseTest::Lignes(QStringLiteral("SELECT Num FROM Societes WHERE (") + traduite.lignes[0][0].toString() +
                             QStringLiteral(") ORDER BY Num")),
            (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5")}));
}

TEST_F(RequeteUtilisateurTest, UneLongueLectureSAnnuleEtLaSuivanteMarche) {
  // Two tables of 100000 rows joined without a condition make ten thousand million pairs, so the
  // read can't finish by itself during the test.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE A (x INTEGER)")));
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE B (x INTEGER)")));
  for (const char* table : {"A", "B"})
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO %1 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                              "FROM n WHERE i < 100000) SELECT i FROM n")
                                   .arg(QLatin1String(table))));
  RequeteUtilisateur requete(fichier);
  // Atomic because the witness runs on the thread of the read while the main thread sets and reads
  // these values.
  std::atomic<int> pas{0};
  std::atomic<bool> annulee{false};
  // Once the rows come, the window's thread cancels, while the run goes on.
  RequeteUtilisateur::DefinirTemoinPas([&] {
    // Acts on the 500th step only. The cancel is queued to the main thread, and the reading thread
    // waits until it has been made, so it surely lands in mid-run. This needs ExecuterSansBloquer
    // to keep handling events; with the main thread blocked, the wait would never end.
    if (++pas != 500) return;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          // The cancel comes before the flag: the reading thread goes on as soon as it sees the
          // flag, and must then find the run already cancelled.
          requete.Annuler();
          annulee = true;
        },
        Qt::QueuedConnection);
    while (!annulee) QThread::msleep(1);
  });
  DemandeRequete demande;
  demande.texte = QStringLiteral("select A.x, B.x from A, B");
  const ResultatRequete r = requete.ExecuterSansBloquer(demande);
  EXPECT_EQ(r.etat, Etat::Annulee);
  // At least 500 steps were made, yet a cancelled run hands back no partial rows.
  EXPECT_TRUE(r.lignes.isEmpty());
  EXPECT_GE(pas.load(), 500);
  // Staying below the absolute limit shows that the cancel ended the run, not the cap on rows.
  EXPECT_LT(pas.load(), RequeteUtilisateur::kLimiteAbsolue);

  RequeteUtilisateur::DefinirTemoinPas(nullptr);
  demande.texte = QStringLiteral("select count(*) from A where x > 99990");
  // Uses the same object again, so a cancel left over from the first run would show here. The
  // values 99991 to 100000 make 10.
  const ResultatRequete suivante = requete.ExecuterSansBloquer(demande);
  EXPECT_EQ(Lignes(suivante), QStringList{QStringLiteral("10")});
}

// A report that would hold the file's read lock for ever is stopped after
// its budget with a French message, and the write another workstation made
// meanwhile goes through.
TEST_F(RequeteUtilisateurTest, UnRapportSansFinNEmpechePasLesAutresPostesDEcrire) {
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE A (x INTEGER)")));
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO A WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) SELECT i FROM n")));
  // Shortens the budget to keep the test quick. It is a static setting, so the last line of the
  // test puts the normal value back.
  RequeteUtilisateur::DefinirBudgetLecture(1500);
  RequeteUtilisateur requete(fichier);
  // A QProcess has to be started from the thread it belongs to. The witness therefore queues the
  // start to the main thread and does not call it directly.
  QProcess ecrivain;
  std::atomic<bool> lance{false};
  RequeteUtilisateur::DefinirTemoinPas([&] {
    // exchange returns the previous value, so only the first step gets past this line and the
    // writer is started once.
    if (lance.exchange(true)) return;
    // The other workstation saves once the report reads.
    QMetaObject::invokeMethod(
        qApp, [&] { ecrivain.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_ecrivain"), {fichier, "1", "poste2"}); },
        Qt::QueuedConnection);
  });
  // Without the budget the cancel of the safety net ends it, long after
  // the writer gave up.
  QTimer filet;
  filet.setSingleShot(true);
  QObject::connect(&filet, &QTimer::timeout, [&] { requete.Annuler(); });
  filet.start(30000);
  DemandeRequete demande;
  // Three copies of a 3000-row table give 27 thousand million combinations, all counted before the
  // single row comes out. The read lock is held for that whole time.
  demande.texte = QStringLiteral("select count(*) from A, A as B, A as C");
  const ResultatRequete r = requete.ExecuterSansBloquer(demande);
  EXPECT_EQ(r.etat, Etat::Bloquante);
  EXPECT_TRUE(r.message.startsWith(QStringLiteral("La requête a été interrompue : elle lisait la base depuis plus de")))
      << r.message.toStdString();
  // A single-shot timer is inactive once it has fired. Still being active shows that the budget
  // stopped the report, not the safety net.
  EXPECT_TRUE(filet.isActive());
  ASSERT_TRUE(ecrivain.waitForFinished(30000));
  // Exit code 0 and the row counted next show that the other process got its write through after
  // the report had let go of the file.
  EXPECT_EQ(ecrivain.exitCode(), 0) << ecrivain.readAllStandardError().constData();
  EXPECT_EQ(BaseTest::Lignes(QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = 'poste2'")),
            QStringList{QStringLiteral("1")});
  // A statement that reads no table holds no lock: only Annuler stops it.
  RequeteUtilisateur::DefinirTemoinPas(nullptr);
  // The cancel comes after 2500 ms, well past the budget of 1500. Were the budget applied to this
  // statement, the state would be Bloquante and not Annulee.
  QTimer::singleShot(2500, [&] { requete.Annuler(); });
  demande.texte = QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  EXPECT_EQ(requete.ExecuterSansBloquer(demande).etat, Etat::Annulee);
  RequeteUtilisateur::DefinirBudgetLecture(RequeteUtilisateur::kBudgetLectureMs);
}

// The window's event loop left from outside (the program quits) while a
// report runs: the run stops and lets the program end.
TEST_F(RequeteUtilisateurTest, QuitterLeProgrammeArreteLeRapportEnCours) {
  RequeteUtilisateur requete(fichier);
  std::atomic<int> pas{0};
  RequeteUtilisateur::DefinirTemoinPas([&] {
    // The exit is queued from the first step, so it reaches the event loop while
    // ExecuterSansBloquer is waiting there for the result.
    if (++pas == 1) QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });
  DemandeRequete demande;
  demande.texte = QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c");
  // The safety net, far beyond what the stop takes: a run that outlives
  // the loop is cancelled by it, and the test says so.
  std::atomic<bool> fini{false};
  std::atomic<bool> secoursUtilise{false};
  // A plain thread and not a QTimer, because a timer would no longer fire once the event loop has
  // been left. It waits up to 30 seconds in steps of 100 ms, so it ends soon after the run does.
  std::thread secours([&] {
    for (int i = 0; i < 300 && !fini; ++i) QThread::msleep(100);
    if (!fini) {
      secoursUtilise = true;
      requete.Annuler();
    }
  });
  const ResultatRequete r = requete.ExecuterSansBloquer(demande);
  // Set before the join, or the thread would wait out its 30 seconds and cancel a run that is
  // already over.
  fini = true;
  secours.join();
  EXPECT_EQ(r.etat, Etat::Annulee);
  EXPECT_FALSE(secoursUtilise.load());
  // Nothing may still be running when the call returns, since the runner and the locals captured
  // by the witness go away at the end of the test.
  EXPECT_FALSE(requete.EnCours());
}

}  // namespace
