// The access layer on real database files.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/Fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the access layer against a real SQLite file: opening, binding, walking and editing rows,
// transactions, errors and the error log. The AccesBase tests begin with a new file holding an
// empty Clients table, reached through base; the tests that need a competitor open the path in
// fichier a second time. Statements go through Executer, single values through Valeur and rows
// through a record set, and a failure is then read back from the returned error, from
// DerniereErreur or from the log files. The OuvertureFichier cases do without the table, since
// they look at openings that must fail.
class AccesBase : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    fichier = Dossier(QStringLiteral("base")) + QStringLiteral("/essai.dat");
    base = Base::Ouvrir(fichier, ModeOuverture::Creation);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use base
    // without checking it for null.
    ASSERT_TRUE(base);
    // The refusals tested below come from this table. STRICT enforces the column types, the CHECK
    // stops names longer than 10 characters, and NOCASE makes the equality test on Nom ignore
    // case. Keys handed out by the engine start at 1, so the condition Num = -1 used in several
    // tests matches no row.
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "CREATE TABLE Clients (Num INTEGER PRIMARY KEY AUTOINCREMENT, Nom TEXT COLLATE NOCASE "
        "CHECK (length(Nom) <= 10), Effectif INTEGER, Actif INTEGER DEFAULT 0, Depuis TEXT) STRICT")));
  }

  QString fichier;
  std::shared_ptr<Base> base;
};

TEST_F(AccesBase, LieLesValeursSelonLeurType) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom, Effectif, Actif, Depuis) VALUES (?, ?, ?, ?)"),
                             {QStringLiteral("Dupont"), 12, true, QDateTime(QDate(2026, 3, 7), QTime(14, 30, 5))}));
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Clients"));
  ASSERT_FALSE(e.EstFin());
  EXPECT_EQ(e.Texte(QStringLiteral("Nom")), QStringLiteral("Dupont"));
  EXPECT_EQ(e.Entier(QStringLiteral("Effectif")), 12);
  EXPECT_EQ(e.Entier(QStringLiteral("Actif")), -1) << "a Yes is stored as -1";
  // The date is stored as text with zero-padded parts and a space before the time: 7 March 2026 at
  // 14:30:05 gives 2026-03-07 14:30:05. Texts of this form sort in the order of time.
  EXPECT_EQ(e.Texte(QStringLiteral("Depuis")), QStringLiteral("2026-03-07 14:30:05"));
  EXPECT_EQ(e.Champ(QStringLiteral("effectif")).toInt(), 12) << "field names ignore case";
  // An unknown field gives an invalid QVariant, which a caller can tell apart from a real value
  // with isValid().
  EXPECT_FALSE(e.Champ(QStringLiteral("Absent")).isValid());
  e.Suivant();
  EXPECT_TRUE(e.EstFin());
}

TEST_F(AccesBase, ParcourtLesLignesDansLOrdreEtDonneLesNomsDesColonnes) {
  for (const char* nom : {"a", "b", "c"})
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES (?)"), {QString::fromLatin1(nom)}));
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT Num, Nom FROM Clients ORDER BY Num"));
  ASSERT_EQ(e.NombreChamps(), 2);
  EXPECT_EQ(e.NomChamp(0), QStringLiteral("Num"));
  EXPECT_EQ(e.Table(), QStringLiteral("Clients"));
  QStringList noms;
  // A record set stands on its first row as soon as it is opened, so the loop tests EstFin before
  // it reads and calls Suivant afterwards. A call to Suivant before the loop would lose the name
  // a.
  for (; !e.EstFin(); e.Suivant()) noms << e.Texte(QStringLiteral("Nom"));
  EXPECT_EQ(noms, (QStringList{"a", "b", "c"}));
}

// The engine reads a bound text again at every row it compares, long after
// the first one: the text must live as long as the record set.
TEST_F(AccesBase, UnTexteLieSertAChaqueLigneDuParcours) {
  // One transaction spares the engine a separate commit for each of the 300 inserts. Valider must
  // be called before the object goes out of scope, because a Transaction destroyed without it
  // rolls its rows back.
  Transaction transaction(*base);
  // i % 3 is 0 for 0, 3, 6 and so on up to 297, so 100 names start with Z and 200 with B. The 200
  // are the rows the walk must return.
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES (?)"),
                               {QVariant((i % 3 ? QStringLiteral("B") : QStringLiteral("Z")) + QString::number(i))}));
  EXPECT_TRUE(transaction.Valider());
  // The parameter list is a temporary, gone at the end of this statement, whereas the comparison
  // with Z is made again as the loop moves on. The record set therefore has to hold what the
  // engine reads.
  Enregistrements e = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Nom FROM Clients WHERE substr(Nom, 1, 1) NOT IN (?) ORDER BY Num"),
      {QStringLiteral("Z")});
  int lignes = 0;
  std::vector<QByteArray> autres;  // takes the memory a freed text would leave
  for (; !e.EstFin(); e.Suivant()) {
    // These one-character arrays are kept in the vector so that they fill small blocks of memory
    // just freed. Had the bound Z been freed, the engine could read B in its place, and the names
    // starting with Z would then pass the NOT IN filter.
    for (int i = 0; i < 8; ++i) autres.emplace_back(1, 'B');
    EXPECT_FALSE(e.Texte(QStringLiteral("Nom")).startsWith(u'Z'));
    ++lignes;
  }
  EXPECT_EQ(lignes, 200);
}

TEST_F(AccesBase, UneLigneAjouteeNeTientLeVerrouQuePourSonEcriture) {
  // No row matches, and none is needed: the record set gives AjouterNouveau the table and its
  // fields. The values given to Definir wait outside the database until MettreAJour writes them,
  // which is what leaves the file free for the other connection.
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Clients WHERE Num = -1"));
  ASSERT_TRUE(e.AjouterNouveau());
  ASSERT_TRUE(e.Definir(QStringLiteral("Nom"), QStringLiteral("Dupont")));
  EXPECT_FALSE(e.Definir(QStringLiteral("Inconnu"), 1)) << "a field the table lacks is refused";
  {
    // Another workstation writes while the row is being filled in.
    auto autre = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(autre);
    EXPECT_TRUE(autre->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('Autre')")))
        << qPrintable(autre->DerniereErreur().description);
  }
  ASSERT_TRUE(e.MettreAJour()) << "and the row is saved all the same";
  // The other connection wrote first and took key 1, so the row saved here gets key 2. The key
  // cannot be known earlier, since it is assigned by the insert that MettreAJour performs.
  const qint64 num = e.NumEnCours();
  EXPECT_GT(num, 0) << "the key is known once the row is written";
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Nom FROM Clients WHERE Num = ?"), {num}).valeur.toString(),
            QStringLiteral("Dupont"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Clients")).valeur.toInt(), 2);
}

TEST_F(AccesBase, ChaqueEchecEcritSonInstructionAuJournalDErreursSansLesValeurs) {
  const QString secret = QStringLiteral("motdepasse-tres-secret");
  // The bound text has 22 characters, so the CHECK on Nom refuses it while the row is being
  // written. The next statement fails for another reason, a column that does not exist, so both
  // kinds of failure are compared with the log.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES (?)"), {secret}));
  EXPECT_FALSE(base->Valeur(QStringLiteral("SELECT Absente FROM Clients WHERE Nom = ?"), {secret}).Trouvee());
  QString journal;
  for (const QFileInfo& fichier : QDir(Temporaire(QStringLiteral("BXLog"))).entryInfoList({QStringLiteral("*_error.log")}))
    journal += Fichiers::LireFichier(fichier.absoluteFilePath());
  // Two calls failed, so two entries are expected. A failure logged twice, or a success logged as
  // an error, would change the count.
  EXPECT_EQ(journal.count(QStringLiteral("Error in Base")), 2) << qPrintable(journal);
  EXPECT_TRUE(journal.contains(QStringLiteral("INSERT INTO Clients (Nom) VALUES (?)"))) << qPrintable(journal);
  EXPECT_TRUE(journal.contains(QStringLiteral("CHECK constraint failed")));
  EXPECT_TRUE(journal.contains(QStringLiteral("no such column: Absente")));
  EXPECT_FALSE(journal.contains(secret)) << "a bound value never reaches the log";
}

// What the engine reports in English reaches the user as a French sentence
// saying what failed; the engine's own text is kept for the log.
TEST_F(AccesBase, LesErreursDuMoteurSeLisentEnFrancais) {
  // phrase is compared in full with the description, while moteur is a fragment to be found in the
  // engine's text. The fragment "values for" is enough to recognise a message such as "1 values
  // for 2 columns", whatever its numbers.
  struct Cas {
    QString sql;
    const char* phrase;
    const char* moteur;
  };
  // Three thousand nested parentheses around a 1 are valid SQL in form, but they go deeper than
  // the parser's stack. This reaches an error that comes from a limit of the engine and not from a
  // wrong name or word.
  const QString imbriquee = QStringLiteral("SELECT ") + QString(3000, u'(') + u'1' + QString(3000, u')');
  // The sentence may name another word than the mistyped one. In SELECT Nom FORM Clients the
  // engine takes FORM as an alias of Nom, so the first word it cannot place is Clients. The
  // statements here are all refused, so none of them changes the table for the cases that follow.
  const Cas cas[] = {
      {QStringLiteral("SELECT Absente FROM Clients"), "la colonne « Absente » n'existe pas", "no such column: Absente"},
      {QStringLiteral("SELECT x FROM Manquante"), "la table « Manquante » n'existe pas", "no such table: Manquante"},
      {QStringLiteral("SELECT inexistante(Nom) FROM Clients"), "la fonction « inexistante » n'existe pas",
       "no such function: inexistante"},
      {QStringLiteral("SELECT Nom FORM Clients"), "la requête est mal écrite près de « Clients »", "syntax error"},
      {imbriquee, "la requête est trop imbriquée pour être lue", "stack overflow"},
      {QStringLiteral("INSERT INTO Clients (Nom, Effectif) VALUES ('a')"),
       "le nombre de valeurs ne correspond pas au nombre de colonnes", "values for"},
      {QStringLiteral("SELECT a.Nom FROM Clients a, Clients b WHERE Num = 1"),
       "le nom de colonne « Num » désigne plusieurs colonnes", "ambiguous column name"},
      {QStringLiteral("CREATE TABLE Clients (x)"), "la table « Clients » existe déjà", "already exists"},
      {QStringLiteral("ALTER TABLE Clients ADD COLUMN Nom TEXT"), "la colonne « Nom » existe déjà", "duplicate column name"},
      {QStringLiteral("INSERT INTO Clients (Absente) VALUES (1)"), "la table « Clients » n'a pas de colonne « Absente »",
       "has no column named"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.phrase);
    // The same statement goes through Valeur and then through Executer, so that both ways in give
    // the same French sentence. The error carried by the returned value must also agree with
    // DerniereErreur, which is read before the next call can replace it.
    const ValeurLue lue = base->Valeur(c.sql);
    ASSERT_TRUE(lue.Echec());
    EXPECT_EQ(lue.erreur.description.toStdString(), std::string(c.phrase));
    EXPECT_TRUE(lue.erreur.moteur.contains(QString::fromUtf8(c.moteur))) << lue.erreur.moteur.toStdString();
    EXPECT_EQ(base->DerniereErreur().description, lue.erreur.description);
    EXPECT_FALSE(base->Executer(c.sql));
    EXPECT_EQ(base->DerniereErreur().description.toStdString(), std::string(c.phrase));
  }
  QString journal;
  for (const QFileInfo& f : QDir(Temporaire(QStringLiteral("BXLog"))).entryInfoList({QStringLiteral("*_error.log")}))
    journal += Fichiers::LireFichier(f.absoluteFilePath());
  EXPECT_TRUE(journal.contains(QStringLiteral("no such column: Absente"))) << qPrintable(journal);
  // The log repeats the failed statement, and the nested one is more than 6000 characters long, so
  // a failure message shows just the first 2000 characters of the log.
  EXPECT_TRUE(journal.contains(QStringLiteral("parser stack overflow"))) << qPrintable(journal.left(2000));
}

TEST_F(AccesBase, ValeurDistingueAucuneLigneDUnEchec) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('a')")));
  const ValeurLue trouvee = base->Valeur(QStringLiteral("SELECT Nom FROM Clients"));
  EXPECT_TRUE(trouvee.Trouvee());
  EXPECT_EQ(trouvee.valeur.toString(), QStringLiteral("a"));
  // A query that ran and found nothing is not a failure: AucuneLigne is true and Echec false. A
  // caller that mixed the two could take a busy file for a missing row.
  const ValeurLue aucune = base->Valeur(QStringLiteral("SELECT Nom FROM Clients WHERE Num = -1"));
  EXPECT_TRUE(aucune.AucuneLigne());
  EXPECT_FALSE(aucune.Echec());
  ReglagesBase::Courants().attenteVerrouMs = 100;
  auto autre = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
  ASSERT_TRUE(autre);
  ASSERT_TRUE(autre->Debuter());
  ASSERT_TRUE(autre->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('b')")));
  // In this mode SQLite keeps the locks a transaction has taken instead of releasing them when it
  // ends. Since the mode is set before Valider, the row is committed, no transaction stays
  // pending, and yet the file remains locked for base.
  ASSERT_TRUE(autre->Executer(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
  ASSERT_TRUE(autre->Valider());
  // The other connection keeps the file to itself: a read is refused, not empty.
  const ValeurLue occupee = base->Valeur(QStringLiteral("SELECT count(*) FROM Clients"));
  // count(*) returns one row even for an empty table, so an answer of no row could not be right
  // here. The refusal has to come back as an error of the kind EnUsage.
  EXPECT_TRUE(occupee.Echec());
  EXPECT_FALSE(occupee.AucuneLigne());
  EXPECT_EQ(occupee.erreur.genre, GenreErreur::EnUsage);
}

TEST_F(AccesBase, UneLigneAjouteeSansMiseAJourNeLaisseRien) {
  {
    Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Clients WHERE Num = -1"));
    ASSERT_TRUE(e.AjouterNouveau());
    // The block ends without MettreAJour, so the pending row goes away with its record set. The
    // count that follows would be 1 if AjouterNouveau or Definir had already written something.
    EXPECT_TRUE(e.Definir(QStringLiteral("Nom"), QStringLiteral("Fantôme")));
  }
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Clients")).valeur.toInt(), 0);
}

TEST_F(AccesBase, UneValeurRefuseeAnnuleLaLigneAjoutee) {
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Clients WHERE Num = -1"));
  ASSERT_TRUE(e.AjouterNouveau());
  // The text has 18 characters against the 10 allowed, yet Definir accepts it: the limit belongs
  // to the table and is checked when the row is written. MettreAJour is therefore where the
  // refusal appears, and Erreur on the record set gives its kind.
  EXPECT_TRUE(e.Definir(QStringLiteral("Nom"), QStringLiteral("Beaucoup trop long")));
  EXPECT_FALSE(e.MettreAJour());
  EXPECT_EQ(e.Erreur().genre, GenreErreur::Refus);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Clients")).valeur.toInt(), 0);
}

TEST_F(AccesBase, ModifieLaLigneCourante) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom, Effectif) VALUES ('a', 1), ('b', 2)")));
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Clients WHERE Nom = 'b'"));
  ASSERT_TRUE(e.Modifier());
  EXPECT_TRUE(e.Definir(QStringLiteral("Effectif"), 20));
  ASSERT_TRUE(e.MettreAJour());
  e.Fermer();
  // The sum goes from 1 + 2 = 3 to 1 + 20 = 21, which shows both that b was changed and that a was
  // left alone. An update without a condition on the row would give 40.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT sum(Effectif) FROM Clients")).valeur.toInt(), 21);
}

TEST_F(AccesBase, LesColonnesRefusentLeMauvaisTypeEtLeTexteTropLong) {
  // A STRICT table still converts a text that is a whole number, so "12" fits the INTEGER column
  // further down while "beaucoup" is refused. The length is tested on both sides of its limit: 11
  // characters fail and 10 pass.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Clients (Effectif) VALUES (?)"), {QStringLiteral("beaucoup")}));
  EXPECT_EQ(base->DerniereErreur().genre, GenreErreur::Refus);
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES (?)"), {QString(11, u'x')}));
  EXPECT_EQ(base->DerniereErreur().genre, GenreErreur::Refus);
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom, Effectif) VALUES (?, ?)"),
                             {QString(10, u'x'), QStringLiteral("12")}));
}

TEST_F(AccesBase, ComparaisonsEtLikeIgnorentLaCasse) {
  // The two bound names hold letters whose lower case lies in ASCII: U+212A, the Kelvin sign,
  // folds to k, and U+017F, the long s, folds to s. They check that case is folded for Unicode and
  // not just for A to Z.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('Hélène'), ('DUPONT'), ('50%'), (?), (?)"),
                             {QStringLiteral("\u212Aelvin"), QStringLiteral("Ma\u017Fon")}));
  // attendu is the number of matching names among the five inserted. The condition is plain ASCII
  // and is read as Latin-1; accented text goes into parametres as QString.
  struct Cas {
    const char* condition;
    QVariantList parametres;
    int attendu;
  };
  // Case is ignored but accents count. %on% finds DUPONT and the name with the long s, hence 2.
  // NOT LIKE %e% leaves out Hélène and the Kelvin name, hence 3; é alone would not count as e.
  // __l% wants l as third letter, hence 2. An escape before an ordinary character stands for that
  // character, so 5!0% finds 50%, while an escape that ends the pattern, as in DUPONx, matches
  // nothing.
  const Cas cas[] = {
      {"Nom = ?", {QStringLiteral("dupont")}, 1},
      {"Nom LIKE ?", {QStringLiteral("HÉL%")}, 1},
      {"Nom LIKE ?", {QStringLiteral("h_l_ne")}, 1},
      {"Nom LIKE ?", {QStringLiteral("%on%")}, 2},
      {"Nom NOT LIKE ?", {QStringLiteral("%e%")}, 3},
      {"Nom LIKE ? ESCAPE '!'", {QStringLiteral("%!%")}, 1},
      {"Nom LIKE ?", {QStringLiteral("%")}, 5},
      {"Nom LIKE ?", {QStringLiteral("Helene")}, 0},
      {"Nom LIKE ?", {QStringLiteral("h%e")}, 1},
      {"Nom LIKE ?", {QStringLiteral("%L_NE")}, 1},
      {"Nom LIKE ?", {QStringLiteral("__l%")}, 2},
      {"Nom LIKE ? ESCAPE '!'", {QStringLiteral("50!%")}, 1},
      {"Nom LIKE ? ESCAPE '!'", {QStringLiteral("5!0%")}, 1},
      {"Nom LIKE ? ESCAPE 'x'", {QStringLiteral("DUPONx")}, 0},
      {"Nom LIKE ?", {QStringLiteral("kelvin")}, 1},
      {"Nom LIKE ?", {QStringLiteral("maSon")}, 1},
      {"Nom LIKE ?", {QStringLiteral("\u212Aelvin")}, 1},
  };
  for (const Cas& c : cas) {
    const QString sql = QStringLiteral("SELECT count(*) FROM Clients WHERE ") + QString::fromLatin1(c.condition);
    EXPECT_EQ(base->Valeur(sql, c.parametres).valeur.toInt(), c.attendu) << c.condition << " "
                                                                   << qPrintable(c.parametres.value(0).toString());
  }
}

TEST_F(AccesBase, UnMotEntreGuillemetsEstToujoursUnNom) {
  // SQLite can be set to read a double-quoted word that names no column as a text. A misspelt
  // column would then silently become a value, so both statements must fail here.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES (\"Dupont\")")));
  EXPECT_FALSE(base->Valeur(QStringLiteral("SELECT count(*) FROM Clients WHERE Nom = \"texte\"")).valeur.isValid());
}

TEST_F(AccesBase, LesTransactionsSImbriquentEtSAnnulent) {
  ASSERT_TRUE(base->Debuter());
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('garde')")));
  {
    // The inner transaction starts while the outer one is open, and its destructor undoes just
    // what was done since it began. The outer one can still be validated: the result is garde
    // alone, where a kept inner row would give garde,annule.
    Transaction interieure(*base);
    ASSERT_TRUE(interieure.EstOuverte());
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('annule')")));
  }  // rolled back: not validated
  ASSERT_TRUE(base->Valider());
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT group_concat(Nom) FROM Clients")).valeur.toString(), QStringLiteral("garde"));
}

TEST_F(AccesBase, ListeLesTablesEtLesColonnesDansLeurOrdre) {
  // AUTOINCREMENT makes SQLite create its own sqlite_sequence table in the file. Tables must leave
  // it out, so Clients is the sole name expected.
  EXPECT_EQ(base->Tables(), QStringList{QStringLiteral("Clients")});
  EXPECT_EQ(base->Colonnes(QStringLiteral("Clients")),
            (QStringList{"Num", "Nom", "Effectif", "Actif", "Depuis"}));
}

TEST_F(AccesBase, UneSeuleInstructionParAppel) {
  // The text is refused because something follows the first statement. The list of tables then
  // proves that the DROP was not run.
  EXPECT_FALSE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('a'); DROP TABLE Clients")));
  EXPECT_EQ(base->Tables(), QStringList{QStringLiteral("Clients")});
}

TEST_F(AccesBase, UneConnexionFermeeEchoueSansPlanter) {
  // The Base object outlives its connection, as the fixture still holds it. Calls then report
  // failure in their usual way, and a record set comes back already at its end, so an ordinary
  // reading loop does no turn at all.
  base->Fermer();
  EXPECT_FALSE(base->EstOuverte());
  EXPECT_FALSE(base->Repond());
  EXPECT_FALSE(base->Executer(QStringLiteral("SELECT 1")));
  EXPECT_TRUE(base->OuvrirEnregistrements(QStringLiteral("SELECT 1")).EstFin());
}

TEST_F(AccesBase, UnJeuOuvertSurvitALaFermetureDeSaConnexion) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('a'), ('b')")));
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Clients"));
  // Two rows were waiting, yet closing the connection puts the record set at its end. What
  // survives is the object, not its rows: Suivant has no effect and a field reads as an invalid
  // value.
  base->Fermer();
  EXPECT_TRUE(e.EstFin());
  e.Suivant();
  EXPECT_FALSE(e.Champ(0).isValid());
}

// nom also becomes the last part of the test's name, through the function given to
// INSTANTIATE_TEST_SUITE_P. It must therefore be unique and made of letters, digits or
// underscores.
struct CasOuverture {
  const char* nom;
  QByteArray contenu;  // empty: no file
  ModeOuverture mode;
  GenreErreur attendu;
};

// GoogleTest finds this function through the type's namespace and uses it to show the parameter.
// Without it, a failure would print the bytes of the structure.
void PrintTo(const CasOuverture& cas, std::ostream* flux) { *flux << cas.nom; }

class OuvertureFichier : public EnvironnementTest, public ::testing::WithParamInterface<CasOuverture> {};

TEST_P(OuvertureFichier, DitPourquoiLeFichierNeSOuvrePas) {
  const CasOuverture& cas = GetParam();
  const QString fichier = Dossier(QStringLiteral("f")) + QStringLiteral("/Brennix.dat");
  // The QFile lives inside this block, so its content is flushed and the file closed before
  // Base::Ouvrir reads it.
  if (!cas.contenu.isEmpty()) {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cas.contenu);
  }
  ErreurBase erreur;
  EXPECT_FALSE(Base::Ouvrir(fichier, cas.mode, &erreur));
  EXPECT_EQ(erreur.genre, cas.attendu);
  EXPECT_FALSE(erreur.description.isEmpty());
  // The error log says why, never the engine's text of a call that succeeded.
  const QString journal = JournalErreurs();
  EXPECT_TRUE(journal.contains(erreur.description)) << qPrintable(journal);
  EXPECT_FALSE(journal.contains(QStringLiteral("not an error"))) << qPrintable(journal);
}

// A file nobody may write (immutable, so that even the administrator's
// account is refused): the engine opens it read-only without an error of its
// own, and the refusal is this layer's.
TEST_F(AccesBase, UnFichierProtegeEnEcritureEstRefuseAvecSaRaisonAuJournal) {
  const QString protege = Dossier(QStringLiteral("protege")) + QStringLiteral("/Brennix.dat");
  // The copy is a valid database, so the write protection is the one reason left for refusing it.
  ASSERT_TRUE(QFile::copy(fichier, protege));
  // execute returns a non-zero value when chattr fails or cannot be started, for instance on a
  // file system without this flag. Ordinary permissions are tried next, but they do not bind the
  // superuser; if the file is still writable, the test is skipped.
  if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), protege}) != 0) {
    QFile(protege).setPermissions(QFileDevice::ReadOwner);
    if (QFileInfo(protege).isWritable()) GTEST_SKIP() << "no way to write-protect a file here";
  }
  ErreurBase erreur;
  const auto refusee = Base::Ouvrir(protege, ModeOuverture::LectureEcriture, &erreur);
  // The flag is lifted as soon as the opening has been tried, because an immutable file cannot be
  // deleted and would outlive the test. Where permissions were used instead, this command fails
  // and its result does not matter.
  QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), protege});
  EXPECT_FALSE(refusee);
  EXPECT_EQ(erreur.description, QStringLiteral("le fichier n'est pas accessible en écriture"));
  const QString journal = JournalErreurs();
  EXPECT_TRUE(journal.contains(QStringLiteral("ouverture de ") + protege +
                               QStringLiteral(" : le fichier n'est pas accessible en écriture\r\n")))
      << qPrintable(journal);
  EXPECT_FALSE(journal.contains(QStringLiteral("not an error"))) << qPrintable(journal);
}

// The first two cases show that a missing file is not created in either mode, unlike with
// ModeOuverture::Creation. The third is a file of 4096 letters x, which lacks the header of an
// SQLite database.
INSTANTIATE_TEST_SUITE_P(
    Cas, OuvertureFichier,
    ::testing::Values(CasOuverture{"absent", {}, ModeOuverture::LectureEcriture, GenreErreur::Illisible},
                      CasOuverture{"absentLecture", {}, ModeOuverture::LectureSeule, GenreErreur::Illisible},
                      CasOuverture{"pasUneBase", QByteArray(4096, 'x'), ModeOuverture::LectureEcriture,
                                   GenreErreur::Illisible}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace

namespace {

// A record set of a text opened before takes the statement of the one that
// was closed: each one still walks its own rows with its own values, and the
// columns are those of the table as it is now.
TEST_F(AccesBase, UnJeuRouvertParcourtSesPropresLignesAvecLesColonnesDuMoment) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom, Effectif) VALUES ('a', 1), ('b', 2), ('c', 2)")));
  const QString sql = QStringLiteral("SELECT * FROM Clients WHERE Effectif = ? ORDER BY Num");
  // The function walks the record set to its end, so a given set can be read through it just once,
  // and its fields must be checked beforehand.
  const auto noms = [](Enregistrements& e) {
    QStringList l;
    for (; !e.EstFin(); e.Suivant()) l << e.Texte(QStringLiteral("Nom"));
    return l;
  };
  {
    Enregistrements premier = base->OuvrirEnregistrements(sql, {2});
    ASSERT_FALSE(premier.EstFin());
    // The same text open twice at once: two walks.
    Enregistrements second = base->OuvrirEnregistrements(sql, {1});
    // second is read to its end while premier still stands on b. If both shared one statement,
    // premier would lose its place or its value 2, and b and c would not come out.
    EXPECT_EQ(noms(second), QStringList{"a"});
    EXPECT_EQ(noms(premier), (QStringList{"b", "c"}));
  }
  {
    Enregistrements e = base->OuvrirEnregistrements(sql, {1});
    EXPECT_EQ(noms(e), QStringList{"a"});
  }
  // The table gains a sixth column between two openings of the same text. The star must then be
  // expanded again: a list of columns kept from the earlier openings would still count 5 and miss
  // Ville at index 5.
  ASSERT_TRUE(base->Executer(QStringLiteral("ALTER TABLE Clients ADD COLUMN Ville TEXT")));
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Clients SET Ville = 'Brest' WHERE Nom = 'b'")));
  Enregistrements apres = base->OuvrirEnregistrements(sql, {2});
  ASSERT_EQ(apres.NombreChamps(), 6);
  EXPECT_EQ(apres.NomChamp(5), QStringLiteral("Ville"));
  EXPECT_EQ(apres.Texte(QStringLiteral("ville")), QStringLiteral("Brest"));
  EXPECT_EQ(noms(apres), (QStringList{"b", "c"}));
}

// A record set closed in the middle of its walk lets the file go: another
// workstation writes at once, although its statement is kept for later.
TEST_F(AccesBase, UnJeuFermeEnCoursDeParcoursLacheLeFichier) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Clients (Nom) VALUES ('a'), ('b'), ('c')")));
  const QString sql = QStringLiteral("SELECT Nom FROM Clients ORDER BY Num");
  // The first turn opens a text that is new to the connection, and the second opens one it has
  // already seen, so a kept statement must let the file go as well.
  for (int tour = 0; tour < 2; ++tour) {
    {
      Enregistrements e = base->OuvrirEnregistrements(sql);
      // The set is closed on the first of three rows. SQLite holds a read lock until a statement
      // is reset or finished, so closing has to do this even though the walk did not reach its
      // end.
      ASSERT_FALSE(e.EstFin());
      EXPECT_EQ(e.Texte(0), QStringLiteral("a"));
    }
    QProcess autrePoste;
    autrePoste.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_verrou"), {fichier});
    ASSERT_TRUE(autrePoste.waitForReadyRead(10000)) << autrePoste.readAllStandardError().toStdString();
    EXPECT_EQ(autrePoste.readAllStandardOutput().trimmed(), QByteArray("verrouille")) << "tour " << tour;
    // The tool is told to stop by closing its input and is then waited for, so that the next turn
    // reads a file that no other process holds.
    autrePoste.closeWriteChannel();
    ASSERT_TRUE(autrePoste.waitForFinished(10000));
  }
}

}  // namespace
