// The maintenance console on a real database file: what it runs, what it
// refuses, and the journal line of every statement run.

#include "ParametresTest.h"
#include "core/BaseDonnees.h"
#include "settings/ConsoleSql.h"
#include "settings/FormParametres.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs statements through ConsoleSql::Executer on a database file and checks three things each
// time: the result, the journal and the data left behind. The fixture adds one company and one
// link, then lets go of its own connection, so the console works from the file path alone.
// Permitted statements must leave their text in the journal; refused or failing ones must return a
// message and leave the rows as they were. The last test reaches the console through the settings
// dialog, with scripted input.
class ConsoleSqlTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Ville) VALUES (1, 'A', 'Brest')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES ('A', 'https://a.test/')")));
    // Must come after the inserts, which need the connection. From here on the test holds no
    // connection of its own on the file while the console works on it.
    FermerConnexion();
    base.reset();
  }
  QString Fichier() const { return Principale::Chemin + QStringLiteral("/Brennix.dat"); }
};

TEST_F(ConsoleSqlTest, LesInstructionsPermisesPassentEtSontJournalisees) {
  for (const char* texte : {"update Societes set Ville='X' where Num=1", "pragma table_info(Societes)",
                            "pragma integrity_check", "pragma integrity_check(5)",
                            "PRAGMA index_list(Contacts)", "select count(*) from Societes;"}) {
    const ConsoleSql::Resultat resultat = ConsoleSql::Executer(Fichier(), QString::fromLatin1(texte));
    EXPECT_TRUE(resultat.execute) << texte;
    // An empty message goes with success, so callers can show whatever message is not empty.
    EXPECT_EQ(resultat.message, QString()) << texte;
    // The journal keeps the statement as typed, capitals and semicolon included.
    EXPECT_TRUE(Journal().contains(QStringLiteral("Console SQL : ") + QString::fromLatin1(texte))) << texte;
  }
  // The update was really written to the file, not just reported as run.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Ville FROM Societes")), QStringList{"X"});
}

TEST_F(ConsoleSqlTest, LesInstructionsDangereusesSontRefuseesSansRienToucher) {
  // Only the folder is prepared, not the file, so that a database left there by attach would be
  // noticed at the end.
  const QString autre = Dossier(QStringLiteral("ailleurs")) + QStringLiteral("/x.db");
  const struct {
    QString texte;
    // True for the two statements whose kind is permitted but which SQLite cannot prepare: a
    // misspelt keyword and a missing table. For these any non-empty message will do here; the
    // exact wording is checked in the next test.
    bool messageSqlite;  // SQLite's own message rather than ours
  } cas[] = {
      {QStringLiteral("attach '%1' as x").arg(autre), false},
      {QStringLiteral("detach main"), false},
      {QStringLiteral("pragma writable_schema=1"), false},
      {QStringLiteral("pragma journal_mode=off"), false},
      {QStringLiteral("vacuum"), false},
      {QStringLiteral("  VACUUM main"), false},
      {QStringLiteral("select 1; drop table Liens"), false},
      {QStringLiteral("select load_extension('/tmp/x.so')"), false},
      {QStringLiteral("select fts3_tokenizer('simple')"), false},
      {QStringLiteral("update Societes set Ville = 'Y' wher Num = 1"), true},
      {QStringLiteral("select * from TableAbsente"), true},
  };
  for (const auto& c : cas) {
    const ConsoleSql::Resultat resultat = ConsoleSql::Executer(Fichier(), c.texte);
    EXPECT_FALSE(resultat.message.isEmpty()) << c.texte.toStdString();
    if (!c.messageSqlite) EXPECT_EQ(resultat.message, ConsoleSql::kNonAutorisee) << c.texte.toStdString();
    // Searching for the text alone, without the console's prefix, also catches a refused statement
    // written to the journal in some other form.
    EXPECT_FALSE(Journal().contains(c.texte)) << c.texte.toStdString();
  }
  EXPECT_FALSE(QFile::exists(autre));
  // This table would be gone had the second half of "select 1; drop table Liens" run.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Lien FROM Liens")), QStringList{"https://a.test/"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Ville FROM Societes")), QStringList{"Brest"});
}

// What SQLite refuses, at preparing or at running, said in French; a
// statement that did not run to its end is not in the journal.
TEST_F(ConsoleSqlTest, ChaqueRefusEstDitEnFrancaisEtNEstPasJournalise) {
  const struct {
    QString texte;
    QString message;
  } cas[] = {
      {QStringLiteral("/* x */ vacuum"), QStringLiteral("Requête non autorisée")},
      {QStringLiteral("-- compacter\nVACUUM"), QStringLiteral("Requête non autorisée")},
      {QStringLiteral("select * from pragma_journal_mode"), QStringLiteral("Requête non autorisée")},
      {QStringLiteral("select * from pragma_table_list"), QStringLiteral("Requête non autorisée")},
      {QStringLiteral("select * from TableAbsente"), QStringLiteral("La table « TableAbsente » n'existe pas dans la base.")},
      {QStringLiteral("select Inconnue from Societes"), QStringLiteral("La colonne « Inconnue » n'existe pas.")},
      {QStringLiteral("update Societes set Ville = 'Y' wher Num = 1"), QStringLiteral("Erreur de syntaxe près de « wher ».")},
      {QStringLiteral("insert into Liens (Num, TitreLien) select Num, 'B' from Liens"),
       QStringLiteral("Valeur refusée : elle existe déjà (Liens.Num).")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    const ConsoleSql::Resultat resultat = ConsoleSql::Executer(Fichier(), c.texte);
    EXPECT_FALSE(resultat.execute);
    EXPECT_EQ(resultat.message, c.message);
    EXPECT_FALSE(Journal().contains(c.texte));
  }
  // Still exactly one link, so the failed insert left no second row.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Lien FROM Liens")), QStringList{"https://a.test/"});
}

TEST_F(ConsoleSqlTest, LeDoubleClicSurLeTitreOuvreLaConsoleDeLAdministrateurSeulement) {
  // In the first string the flag of index 11 is 0, which makes the user a non-administrator; the
  // empty string counts as having the right. The order matters: the refused case must come first,
  // as the second changes Ville to Z and the first expects Brest.
  const struct {
    const char* droits;
    bool demande;
  } cas[] = {{"1;1;1;1;1;1;1;1;1;1;1;0;1;1;", false}, {"", true}};
  for (const auto& c : cas) {
    Principale::Droits = QString::fromLatin1(c.droits);
    FormParametres dialogue;
    dialogue.AfficherParam(1);
    // The input box is shared by both cases, so questions are counted as a difference from this
    // point.
    const int avant = int(saisies->Questions().size());
    // Queued only when the console should open; in the other case the answer would stay unused in
    // the script.
    if (c.demande) saisies->Prevoir(QStringLiteral("update Societes set Ville='Z' where Num=1"));
    QTest::mouseDClick(dialogue.findChild<QLabel*>(QStringLiteral("TitreParam")), Qt::LeftButton);
    EXPECT_EQ(saisies->Questions().size(), avant + (c.demande ? 1 : 0)) << c.droits;
    if (c.demande) EXPECT_EQ(saisies->Questions().last().invite, QStringLiteral("Requète"));
    // Also shows that the statement typed in the box was run, not merely asked for.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT Ville FROM Societes")), QStringList{c.demande ? "Z" : "Brest"});
    // A failing statement says SQLite's message; a success says nothing.
    if (c.demande) {
      // Counted after the successful update, so that exactly one new message must come from the
      // failing statement.
      const int messages = int(reponses->Questions().size());
      saisies->Prevoir(QStringLiteral("select * from TableAbsente"));
      QTest::mouseDClick(dialogue.findChild<QLabel*>(QStringLiteral("TitreParam")), Qt::LeftButton);
      // Fatal, because last() below needs at least one question.
      ASSERT_EQ(reponses->Questions().size(), messages + 1);
      EXPECT_TRUE(reponses->Questions().last().texte.contains(QStringLiteral("TableAbsente")));
    }
  }
}

}  // namespace
