// The system page's operations on a real database file: the purge in one
// transaction (another process holding the file, the questions, what
// follows it), the backup through SQLite while another process writes, the
// update link, and "Tout effacer" of the mail page.

#include "LanceurTest.h"
#include "ParametresTest.h"
#include "VerrouExterne.h"
#include "automation/FormCompacter.h"
#include "automation/FormProcessus.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Notificateur.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "settings/OperationsSysteme.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The twelfth of the fourteen rights is 0: this user does not administer.
const QString kNonAdministrateur = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;");
// The tables the purge empties. SetUp puts one row in each of the six, so the tests expect 6 rows
// when nothing was deleted and 0 after a purge.
const char* const kTables[] = {"Societes", "Contacts", "Evenements", "Messages", "Campagnes", "Finance"};

// Fixture that starts each test with known rows and clicks the links of the system page, with the
// answers to the questions scripted beforehand. Tests then compare the rows, the texts shown and
// the files beside the database. Clock, launcher, instance counter and lock waits are global and
// replaced by some tests, so TearDown puts them back.
class OperationsSystemeTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
    for (const char* table : kTables)
      ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table))))
          << table << " " << OuvrirBase()->DerniereErreur().description.toStdString();
    // A table outside the purge; its row has to outlive it.
    ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO Requetes DEFAULT VALUES")));
  }
  void TearDown() override {
    // The update test installs a lambda that refers to its own loop variable, which is gone by
    // now; a later call through it would read a dead object. Like the clock and the launcher, it
    // is restored before the base fixture is taken down.
    OperationsSysteme::CompterInstances() = [](const QString&) { return 1; };
    ReglagesBase::Courants() = ReglagesBase();
    DefinirLanceur(nullptr);
    Horloge::Liberer();
    ParametresTest::TearDown();
  }
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Clicks 6 pixels from the left edge, at mid-height, so the point falls at the start of the link
  // whatever the width of the label.
  static void Cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton, {}, QPoint(6, controle->height() / 2)); }
  // Counts the rows of a table. Declaring this name here hides the inherited Lignes that takes a
  // query, so a test of this class cannot call that one without qualifying it.
  int Lignes(const char* table) {
    return OuvrirBase()->Valeur(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).valeur.toInt();
  }
  // Adds up the six purged tables, 6 after SetUp. A test that inserts companies of its own starts
  // higher.
  int LignesDesDonnees() {
    int total = 0;
    for (const char* table : kTables) total += Lignes(table);
    return total;
  }
  QStringList Messages() const { return reponses->Textes(); }
  // The questions alone, in the order asked; Messages() lists their texts together with the other
  // messages.
  QStringList Questions() const {
    QStringList textes;
    for (const auto& question : reponses->Questions()) textes << question.texte;
    return textes;
  }
};

TEST_F(OperationsSystemeTest, LaPurgeDemandeDeuxFoisEtNeSupprimeRienSansLesDeuxAccords) {
  // Answer 1 agrees, 2 declines. A 2 at once ends after the first question; 1 then 2 reaches the
  // second, whose wording depends on the synchronised mode.
  const struct {
    QList<int> reponses;
    int modeSynchro;
    QStringList questions;
  } cas[] = {
      {{2}, 0, {OperationsSysteme::kPurgeQuestion}},
      {{1, 2}, 0, {OperationsSysteme::kPurgeQuestion, OperationsSysteme::kPurgeConfirmation}},
      {{1, 2}, 1, {OperationsSysteme::kPurgeQuestion, OperationsSysteme::kPurgeConfirmationSynchro}},
  };
  FormParametres* dialogue = Ouvrir(14);
  for (const auto& c : cas) {
    // A new responder for each case, so the questions and answers of the case before are not
    // counted again. The dialog stays the same.
    reponses = RepondeurScripte::Installer();
    for (int reponse : c.reponses) reponses->Prevoir(reponse);
    Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), c.modeSynchro);
    QTest::mouseClick(Controle<QLabel>(dialogue, "Label10"), Qt::LeftButton);
    EXPECT_EQ(Questions(), c.questions);
    EXPECT_EQ(LignesDesDonnees(), 6);
    // Declining leaves the synchronised mode as it was too; only a purge carried out turns it off.
    EXPECT_EQ(Principale::Coche(QStringLiteral("ModeSynchro")), c.modeSynchro);
  }
}

TEST_F(OperationsSystemeTest, LaPurgeVideLesSixTablesEtCoupeLeModeSynchronise) {
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  // Counted rather than assumed to be 1, since the new database may hold rows of its own in this
  // table.
  const int requetes = Lignes("Requetes");
  FormParametres* dialogue = Ouvrir(14);
  // Two agreements, one for each question; they must be scripted before the click, which runs the
  // whole purge.
  reponses->Prevoir(1);
  reponses->Prevoir(1);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label10"), Qt::LeftButton);
  EXPECT_EQ(LignesDesDonnees(), 0);
  // The other tables are kept.
  EXPECT_EQ(Lignes("Requetes"), requetes);
  EXPECT_EQ(Principale::Coche(QStringLiteral("ModeSynchro")), 0);
  EXPECT_TRUE(Journal().contains(QStringLiteral("Suppression totale")));
}

// The company screen open on its tree: the purge rebuilds it, empty.
TEST_F(OperationsSystemeTest, LaPurgeLaisseLArbreDesSocietesVide) {
  // One company with a category and one without, added to the row from SetUp, so the tree has
  // something to lose.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral(
      "INSERT INTO Societes (RaisonSociale, Categorie) VALUES ('L''Œuf « bio »', 'Client'), ('Zoé & Cie', NULL)")));
  EnregistrerFenetresSocietes();
  const QString prospect = QString::fromLatin1(NomsSocietes::FormProspect::Nom);
  ASSERT_TRUE(Fenetres::AuPremierPlan(prospect));
  // Asks the window at each call, so the same lambda gives the number of nodes before and after
  // the purge.
  auto noeuds = [&prospect] { return Fenetres::Demander(prospect, NomsSocietes::FormProspect::NombreNoeuds).toInt(); };
  // Without a filled tree at the start, the final zero would prove nothing.
  ASSERT_GT(noeuds(), 0);
  FormParametres* dialogue = Ouvrir(14);
  reponses->Prevoir(1);
  reponses->Prevoir(1);
  // The spies are set before the click, because a signal sent earlier is not recorded.
  QSignalSpy societes(&Notificateur::Instance(), &Notificateur::SocieteModifiee);
  QSignalSpy evenements(&Notificateur::Instance(), &Notificateur::EvenementsModifies);
  QSignalSpy finance(&Notificateur::Instance(), &Notificateur::FinanceModifiee);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label10"), Qt::LeftButton);
  EXPECT_EQ(LignesDesDonnees(), 0);
  // The purge announces its change; the views follow on the next turn.
  for (QSignalSpy* signal : {&societes, &evenements, &finance}) {
    // One announcement for the whole purge and not one per deleted row; its first argument is 0.
    ASSERT_EQ(signal->size(), 1);
    EXPECT_EQ(signal->first().first().toInt(), 0);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(noeuds(), 0);
}

TEST_F(OperationsSystemeTest, UnePurgeQuiEchoueNeSupprimeRienEtLeDit) {
  // A short wait, so the purge gives up quickly on the held file.
  ReglagesBase::Courants().attenteVerrouMs = 300;
  FermerConnexion();
  FormParametres* dialogue = Ouvrir(14);
  {
    // Another process holds a write lock on the file.
    // The dialog's own connection may be reading at that moment.
    VerrouExterne verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"), QStringLiteral("attente"));
    ASSERT_TRUE(verrou.Pret());
    // Both questions are agreed to: the failure has to come from the lock and not from a refusal.
    reponses->Prevoir(1);
    reponses->Prevoir(1);
    QTest::mouseClick(Controle<QLabel>(dialogue, "Label10"), Qt::LeftButton);
  }
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_TRUE(Messages().last().startsWith(OperationsSysteme::kPurgeEchec)) << Messages().last().toStdString();
  // Longer than the fixed text, so the message goes on with the details of the failure.
  EXPECT_GT(Messages().last().size(), OperationsSysteme::kPurgeEchec.size());
  // Counted once the lock has gone. All six rows are there: the purge runs in one transaction, and
  // a failure leaves no table emptied.
  EXPECT_EQ(LignesDesDonnees(), 6);
  EXPECT_FALSE(Journal().contains(QStringLiteral("Suppression totale")));
}

TEST_F(OperationsSystemeTest, SansLeDroitDAdministrationPasDePurge) {
  FormParametres* dialogue = Ouvrir(14);
  // The right is taken away after the page opened and the handler is called directly, so the
  // refusal must come from the operation itself, not from a page that could not be reached.
  Principale::Droits = kNonAdministrateur;
  dialogue->Label10_Click();
  EXPECT_EQ(Messages(), QStringList{OperationsSysteme::kHabilitations});
  EXPECT_EQ(LignesDesDonnees(), 6);
}

// The copy is a database of its own, checked, equal to the source at one
// moment while another process writes pairs of rows in transactions.
TEST_F(OperationsSystemeTest, LaSauvegardeEstUneCopieIntegrePendantQuUnAutreEcrit) {
  // A workstation's real wait for another's lock: the writer below saves
  // without a pause, each save flushed to a disk a busy machine shares.
  ReglagesBase::Courants().attenteVerrouMs = 10000;
  FermerConnexion();
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("CREATE TABLE Paires (n INTEGER, cote INTEGER)")));
  QString requete = QStringLiteral("INSERT INTO Paires VALUES ");
  // 4000 pairs, 8000 rows, numbered 0 to 3999. The writer goes on from 4000 to 4399, so a number
  // belongs to one pair and a complete pair has two rows. The comma after the last value is
  // removed before the query runs.
  for (int i = 0; i < 4000; ++i) requete += QStringLiteral("(%1, 0), (%1, 1),").arg(i);
  requete.chop(1);
  ASSERT_TRUE(OuvrirBase()->Executer(requete));
  // The day is part of the copy's name: 11 March 2026 gives Brennix-11-03-2026.dat.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  QProcess ecrivain;
  // isolation_level=None leaves the transactions to the script, so both rows of a pair are
  // committed together. A copy taken between two commits holds complete pairs.
  ecrivain.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "c = sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)\n"
                                 "print('pret', flush=True)\n"
                                 "for i in range(4000, 4400):\n"
                                 "  c.execute('BEGIN IMMEDIATE')\n"
                                 "  c.execute('INSERT INTO Paires VALUES (?, 0)', (i,))\n"
                                 "  c.execute('INSERT INTO Paires VALUES (?, 1)', (i,))\n"
                                 "  c.execute('COMMIT')\n"),
                  fichier});
  // The line is printed after the connection and before the first insert, so the backup is asked
  // for while the writer is at work.
  ASSERT_TRUE(ecrivain.waitForReadyRead(10000));
  FormParametres* dialogue = Ouvrir(14);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label5_50"), Qt::LeftButton);
  ASSERT_TRUE(ecrivain.waitForFinished(30000));
  // An insert that waited more than its 10 s for the file would end the script with an error; 0
  // means the backup let the writer through.
  EXPECT_EQ(ecrivain.exitCode(), 0) << ecrivain.readAllStandardError().toStdString();
  EXPECT_EQ(Messages(), QStringList{OperationsSysteme::kSauvegardeEffectuee});
  const QString copie = Principale::Chemin + QStringLiteral("/Brennix-11-03-2026.dat");
  // This local variable hides the fixture's base: the checks below read the copy, opened read-only
  // so that they do not alter it.
  auto base = Base::Ouvrir(copie, ModeOuverture::LectureSeule);
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(), QStringLiteral("ok"));
  // Never half a pair: the copy is the source at one moment.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM (SELECT n FROM Paires GROUP BY n HAVING COUNT(*) <> 2)"))
                .valeur.toInt(),
            0);
  // At least the 8000 rows committed before the click. How many of the writer's 800 are there
  // depends on the moment of the copy, so no exact number is asked for.
  EXPECT_GE(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Paires")).valeur.toInt(), 8000);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).valeur.toInt(), 1);
  // The copy is closed before the next backup replaces it.
  base.reset();

  // A second copy the same day replaces the first.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("DELETE FROM Paires")));
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label5_50"), Qt::LeftButton);
  base = Base::Ouvrir(copie, ModeOuverture::LectureSeule);
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Paires")).valeur.toInt(), 0);
}

// Another workstation holds the file in WAL: rows it committed are still in
// the -wal file, not in the database file; the copy has them all the same.
TEST_F(OperationsSystemeTest, LaSauvegardeDUneBaseEnWalGardeCeQuiEstDansLeJournal) {
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("CREATE TABLE Paires (n INTEGER, cote INTEGER)")));
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
  const QString fichier = Principale::Chemin + QStringLiteral("/Brennix.dat");
  QProcess poste;
  // The automatic checkpoint is off, so the two rows remain in the -wal file. The script then
  // waits on its input to keep its connection open: SQLite moves the journal into the database
  // when the last connection closes, and the case would vanish.
  poste.start(QStringLiteral("python3"),
              {QStringLiteral("-c"),
               QStringLiteral("import sqlite3, sys\n"
                              "c = sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)\n"
                              "c.execute('PRAGMA journal_mode=WAL')\n"
                              "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                              "c.execute('INSERT INTO Paires VALUES (1, 0), (1, 1)')\n"
                              "print('pret', flush=True)\n"
                              "sys.stdin.readline()\n"),
               fichier});
  ASSERT_TRUE(poste.waitForReadyRead(10000));
  // Makes sure the case is really there before the backup: the journal has content.
  ASSERT_TRUE(QFileInfo(fichier + QStringLiteral("-wal")).size() > 0);
  FormParametres* dialogue = Ouvrir(14);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label5_50"), Qt::LeftButton);
  // Sent after the backup, this line lets the script end; sent earlier, it could empty the journal
  // first.
  poste.write("\n");
  ASSERT_TRUE(poste.waitForFinished(10000));
  EXPECT_EQ(Messages(), QStringList{OperationsSysteme::kSauvegardeEffectuee});
  auto base = Base::Ouvrir(Principale::Chemin + QStringLiteral("/Brennix-11-03-2026.dat"), ModeOuverture::LectureSeule);
  ASSERT_TRUE(base);
  // Both rows of the journal are in the copy, along with the company row from SetUp checked next.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Paires")).valeur.toInt(), 2);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).valeur.toInt(), 1);
}

TEST_F(OperationsSystemeTest, UneSourceVerrouilleeDonneLEchecDeLaSauvegarde) {
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
  FormParametres* dialogue = Ouvrir(14);
  {
    // The dialog's own connection may be reading at that moment.
    VerrouExterne verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"), QStringLiteral("attente"));
    ASSERT_TRUE(verrou.Pret());
    QTest::mouseClick(Controle<QLabel>(dialogue, "Label5_50"), Qt::LeftButton);
  }
  // The failure text alone, with no word of success before or after it.
  EXPECT_EQ(Messages(), QStringList{OperationsSysteme::kSauvegardeEchec});
}

// The maintenance run and the duplicate removal, each after its question.
TEST_F(OperationsSystemeTest, LaMaintenanceEtLeDedoublonnageApresLeurQuestion) {
  FormParametres* dialogue = Ouvrir(14);
  const QString copie = Principale::Chemin + QStringLiteral("/Brennix-Backup.dat");
  // Declined first, to see that the question comes before any work: no copy is written.
  reponses->Prevoir(2);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label14"), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(copie));
  reponses->Prevoir(1);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label14"), Qt::LeftButton);
  // The run ends with its checked copy beside the database.
  EXPECT_TRUE(QFile::exists(copie));
  // The maintenance has left messages of its own, so the duplicate removal is counted from here.
  const qsizetype avant = Messages().size();
  reponses->Prevoir(2);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label12"), Qt::LeftButton);
  // Declined, it leaves one more text, that of the question.
  EXPECT_EQ(Messages().size(), avant + 1);
  reponses->Prevoir(1);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label12"), Qt::LeftButton);
  // The question, then the removal's own account of what it did.
  ASSERT_GE(Messages().size(), avant + 3);
  EXPECT_FALSE(Messages().last().isEmpty());
  // With one row in each table there is no duplicate, so nothing may be deleted.
  EXPECT_EQ(LignesDesDonnees(), 6);
}

// A maintenance whose backup cannot be written says so at its end, and the
// former copy stays.
TEST_F(OperationsSystemeTest, UneMaintenanceDontLaSauvegardeEchoueLeDit) {
  FormParametres* dialogue = Ouvrir(14);
  const QString copie = Principale::Chemin + QStringLiteral("/Brennix-Backup.dat");
  {
    // The block closes the file before the maintenance runs, so its content is on disk and no
    // handle is left open.
    QFile ancienne(copie);
    ASSERT_TRUE(ancienne.open(QIODevice::WriteOnly));
    ancienne.write("copie d'hier");
  }
  // The new copy cannot be written: a folder holds its name.
  ASSERT_TRUE(QDir().mkpath(copie + QStringLiteral(".tmp/occupe")));
  reponses->Prevoir(1);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label14"), Qt::LeftButton);
  // The question and the final report, nothing else.
  ASSERT_EQ(Messages().size(), 2) << qPrintable(Messages().join(u'|'));
  EXPECT_TRUE(Messages().last().contains(QString::fromUtf8("la sauvegarde de la base a échoué"))) << qPrintable(Messages().last());
  QFile ancienne(copie);
  ASSERT_TRUE(ancienne.open(QIODevice::ReadOnly));
  // Same bytes as before: the former copy is replaced only once a new one has been written.
  EXPECT_EQ(ancienne.readAll(), QByteArray("copie d'hier"));
}

// The compaction link opens the compaction window on this database; the
// compaction itself waits for that window's own buttons.
TEST_F(OperationsSystemeTest, LeLienCompacterOuvreLaFenetreDeCompactage) {
  // The compaction window belongs to another group of screens; it has to be registered before the
  // link can open it.
  EnregistrerFenetresAutomation();
  FormParametres* dialogue = Ouvrir(14);
  QLabel* lien = Controle<QLabel>(dialogue, "Compacter");
  ASSERT_TRUE(lien);
  EXPECT_EQ(lien->text(), QStringLiteral("Compacter (optimiser) la base de données"));
  // Not loaded yet, so the instance found below was opened by the click.
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormCompacter")));
  Cliquer(lien);
  auto* compacter = qobject_cast<FormCompacter*>(Fenetres::Instance(QStringLiteral("FormCompacter")));
  ASSERT_TRUE(compacter);
  EXPECT_TRUE(compacter->isVisible());
  // The full path is in the tooltip; its end shows that the window took the current database.
  EXPECT_TRUE(compacter->BaseActuelle()->toolTip().endsWith(QStringLiteral("/Brennix.dat")))
      << compacter->BaseActuelle()->toolTip().toStdString();
  EXPECT_EQ(LignesDesDonnees(), 6) << "nothing is compacted before its button";
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OperationsSystemeTest, LaMiseAJourNeTelechargeRien) {
  // A launcher that notes the documents it is asked to open. It replaces the real one until
  // TearDown, so nothing starts on the machine during the test.
  auto lanceur = std::make_shared<LanceurTest>();
  DefinirLanceur(lanceur);
  FormParametres* dialogue = Ouvrir(11);
  // Two running instances give the "in progress" text; with a single one, the other text is shown.
  const struct {
    int instances;
    QString message;
  } cas[] = {{2, OperationsSysteme::kMiseAJourEnCours}, {1, OperationsSysteme::kMiseAJourPaquets}};
  for (const auto& c : cas) {
    // Answers for the title "Brennix" and 0 for another, so a count asked under a wrong title
    // would not give the first message. The lambda refers to c and is valid for this pass only;
    // the next pass replaces it.
    OperationsSysteme::CompterInstances() = [&c](const QString& titre) { return titre == u"Brennix" ? c.instances : 0; };
    QTest::mouseClick(Controle<QLabel>(dialogue, "Label13"), Qt::LeftButton);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), c.message);
  }
  // Neither case asked the launcher to open anything.
  EXPECT_TRUE(lanceur->documents.isEmpty());
}

TEST_F(OperationsSystemeTest, ToutEffacerVideLeCompteEtMontreLAssistant) {
  // The six fields that are emptied. The ports, the SSL box and the address are filled as well, to
  // check that they are kept.
  const char* vides[] = {"POP3", "SMTP", "CodeUtilisateur", "MotDePasse", "CodeUtilisateurOut", "MotDePasseOut"};
  for (const char* nom : vides) Principale::Perso.DefinirTexte(QString::fromLatin1(nom), QStringLiteral("valeur-%1").arg(nom));
  Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QStringLiteral("995"));
  Contexte::Parametres().sslPop3 = true;
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QStringLiteral("465"));
  Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), 1);
  // Accents, an apostrophe and a ligature, to see that the address reaches the assistant's fields
  // unchanged.
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("zoé@l'œuvre.test"));
  FormParametres* dialogue = Ouvrir(4);
  auto* panneau = Controle<QWidget>(dialogue, "Frame1");
  ASSERT_FALSE(panneau->isVisible());
  // Cancelled: nothing changes.
  reponses->Prevoir(2);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label5_38"), Qt::LeftButton);
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "POP3")->text(), QStringLiteral("valeur-POP3"));
  EXPECT_FALSE(panneau->isVisible());
  reponses->Prevoir(1);
  QTest::mouseClick(Controle<QLabel>(dialogue, "Label5_38"), Qt::LeftButton);
  // Agreed: each field that held "valeur-" and its name is now empty in the dialog.
  for (const char* nom : vides) EXPECT_EQ(Controle<QLineEdit>(dialogue, nom)->text(), QString()) << nom;
  EXPECT_TRUE(panneau->isVisible());
  // The assistant starts from the known address, which also stands as the sender's address below,
  // so the user does not type it again.
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PrecEmail")->text(), QStringLiteral("zoé@l'œuvre.test"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorPOP")->text(), QStringLiteral("995"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "PorSMTP")->text(), QStringLiteral("465"));
  EXPECT_TRUE(Controle<QCheckBox>(dialogue, "UseSSL")->isChecked());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "EmailExpediteurPerso")->text(), QStringLiteral("zoé@l'œuvre.test"));
}

}  // namespace
