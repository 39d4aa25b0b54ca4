// Start-up of the main program on a fresh or prepared workstation.

#include "BaseV2.h"
#include "DemarrageTest.h"
#include "VerrouExterne.h"
#include "companies/FormProspect.h"
#include "core/EmplacementBase.h"
#include "core/Redirection.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/Environnement.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/Minuterie.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kIntrouvable = QStringLiteral("La base de données est introuvable, problème d'installation");

// The folder named is the one that could not be reached, exactly as the redirection file gives it,
// so the tests can compare the whole message.
QString MessageLocal(const QString& dossier) {
  return QStringLiteral("Connexion à la base ") + dossier + QStringLiteral(" impossible, la connexion va s'effectuer en local");
}

TEST_F(DemarrageTest, UnNouveauPosteCreeSaBaseEtContinue) {
  // Nothing is prepared beforehand: the folder, the database and the attachment folders must all
  // come out of the start-up itself, without a single question.
  Demarrer();
  EXPECT_EQ(Principale::Terminer, 0);
  EXPECT_TRUE(reponses->Questions().isEmpty()) << qPrintable(reponses->Textes().join(u'|'));
  EXPECT_EQ(Principale::Chemin, ProduitDossier());
  EXPECT_TRUE(QFile::exists(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  for (const char* sous : {"/PJ", "/PJ/Photos", "/PJ/Emails"}) EXPECT_TRUE(QDir(Principale::Chemin + QLatin1String(sous)).exists());
  EXPECT_TRUE(QDir(Temporaire(QStringLiteral("PjMail"))).exists());
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Utilisateurs")).valeur.toInt(), 2) << "settings loaded";
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("Accueil"))) << "the splash is gone once the screens are up";
  // The interactive instance starts a second copy of the program with the argument Auto. The
  // fixture notes the command line in lances, which lets the tests check the launch.
  EXPECT_EQ(lances, QStringList{QStringLiteral("tests_shell Auto")});
  EXPECT_EQ(Principale::RatioDPI, QStringLiteral("1"));
  EXPECT_EQ(Principale::LocBase, QStringLiteral("Local"));
  EXPECT_EQ(Principale::StrFinDeci, QStringLiteral("0.00"));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
  EXPECT_TRUE(Fichiers::LireFichier(Principale::Chemin + QStringLiteral("/Kestrin.dat"))
                  .endsWith(QStringLiteral(" JD : jdupont, bonjour.")))
      << "the greeting goes to the shared feed";
}

TEST_F(DemarrageTest, UneAutreInstanceEmpecheLeLancementDuFond) {
  // Set before Demarrer, since the start-up looks at the number of running instances while
  // deciding whether to launch the background one.
  instances = 2;
  Demarrer();
  EXPECT_TRUE(lances.isEmpty());
}

TEST_F(DemarrageTest, SansDossierInscriptibleLeProgrammeSArrete) {
  // A plain file stands where a parent folder would be needed. Creating a folder below it fails
  // whatever rights the user has, which a read-only folder would not guarantee.
  QFile bouchon(Racine() + QStringLiteral("/bouchon"));
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  // All three variables lead below the plugged path, so that no other data folder is left for the
  // start-up to fall back on.
  for (const char* variable : {"APPDATA", "ALLUSERSPROFILE", "ProgramData"})
    qputenv(variable, QFile::encodeName(Racine() + QStringLiteral("/bouchon/ProgramData")));
  Demarrer();
  EXPECT_EQ(reponses->Textes(), QStringList{kIntrouvable});
  EXPECT_EQ(Principale::Terminer, 1);
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
}

TEST_F(DemarrageTest, UneRedirectionInjoignableBasculeEnLocal) {
  // The local database exists already, so the one box expected below can only concern the
  // redirection.
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  const QString partage = Racine() + QStringLiteral("/reseau/absent");
  Fichiers::EcrireFichier(ProduitDossier() + QStringLiteral("/redirection.txt"), partage, 0);
  Demarrer();
  // The user gets a single notice, then the start-up goes on with the local folder and Terminer
  // stays at 0.
  EXPECT_EQ(reponses->Textes(), QStringList{MessageLocal(partage)});
  EXPECT_EQ(Principale::Chemin, ProduitDossier());
  EXPECT_EQ(Principale::Terminer, 0);
  // ControleBX names the same file.
  EXPECT_EQ(EmplacementBase::Localiser().Fichier(), Principale::Chemin + QStringLiteral("/Brennix.dat"));
}

TEST_F(DemarrageTest, UneRedirectionInjoignableArreteLInstanceAuto) {
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  Fichiers::EcrireFichier(ProduitDossier() + QStringLiteral("/redirection.txt"), Racine() + QStringLiteral("/absent"), 0);
  Demarrer(QStringLiteral("Auto"));
  // Unlike the interactive start, the background instance does not fall back on the local
  // database. It asks nothing and stops before writing a line of its trace.
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_EQ(Principale::Terminer, 1);
  EXPECT_TRUE(Trace().isEmpty());
}

TEST_F(DemarrageTest, UnDossierRedirigeSansBaseTermineLInstanceAutoAussitot) {
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  // This folder exists but holds no database, as opposed to a folder that cannot be reached.
  const QString vide = Dossier(QStringLiteral("partage-vide"));
  Fichiers::EcrireFichier(ProduitDossier() + QStringLiteral("/redirection.txt"), vide, 0);
  Demarrer(QStringLiteral("Auto"));
  // The end is seen here through the fixture's count of process ends, where the unreachable folder
  // is checked by the Terminer flag.
  EXPECT_EQ(finsDeProcessus, 1);
  EXPECT_TRUE(Trace().isEmpty());
}

TEST_F(DemarrageTest, UneRedirectionVersUneBaseLaPrend) {
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  const QString partage = Dossier(QStringLiteral("partage"));
  ASSERT_TRUE(Schema::CreerBaseVide(partage + QStringLiteral("/Brennix.dat")));
  Fichiers::EcrireFichier(ProduitDossier() + QStringLiteral("/redirection.txt"), partage, 0);
  Demarrer();
  // Both folders hold a valid database, so Chemin alone tells which was taken. The attachment
  // folders must then be created beside the shared one.
  EXPECT_EQ(Principale::Chemin, partage);
  EXPECT_EQ(EmplacementBase::Localiser().Fichier(), partage + QStringLiteral("/Brennix.dat"));
  EXPECT_TRUE(QDir(partage + QStringLiteral("/PJ/Emails")).exists());
}

// A shared folder named with letters outside Latin-1, as the settings
// dialog writes it: the start follows it and works on the team's database.
TEST_F(DemarrageTest, UneRedirectionVersUnDossierAuNomNonLatinEstSuivie) {
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  const QString partage = Dossier(QStringLiteral("Łódź – équipe"));
  ASSERT_TRUE(Schema::CreerBaseVide(partage + QStringLiteral("/Brennix.dat")));
  // Written by Redirection and not by EcrireFichier as in the other tests, because the name holds
  // letters such as Ł that a Latin-1 file would lose. Writing and reading must agree on the
  // encoding.
  ASSERT_TRUE(Redirection::Ecrire(ProduitDossier() + QStringLiteral("/redirection.txt"), partage));
  Demarrer();
  EXPECT_TRUE(reponses->Questions().isEmpty()) << reponses->Textes().join(u'|').toStdString();
  EXPECT_EQ(Principale::Chemin, partage);
}

TEST_F(DemarrageTest, UneAncienneBaseEstMigreeAvantLesEcrans) {
  ASSERT_TRUE(QDir().mkpath(ProduitDossier()));
  ASSERT_TRUE(CreerBaseV2(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  Demarrer();
  EXPECT_TRUE(TableExiste(QStringLiteral("Requetes")));
  // Naming the column is enough: SQLite refuses to prepare the query if DtMAJ is missing, so this
  // also passes on an empty table.
  EXPECT_TRUE(OuvrirBase()->Executer(QStringLiteral("SELECT DtMAJ FROM Requetes")));
}

TEST_F(DemarrageTest, UneBaseDUneVersionAnterieureRecoitLesIndexDeRecherche) {
  const QString fichier = ProduitDossier() + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(QDir().mkpath(ProduitDossier()));
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  {
    // The block closes this connection before the start-up opens the file. Dropping the two
    // indexes leaves a current database that lacks only them.
    auto base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base && base->Executer(QStringLiteral("DROP INDEX IdxContactsDomaine")) &&
                base->Executer(QStringLiteral("DROP INDEX IdxMessagesAClasser")));
  }
  Demarrer();
  const auto index = OuvrirBase()->Valeur(QStringLiteral(
      "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('IdxContactsDomaine', 'IdxMessagesAClasser')"));
  // Both indexes must be back, which shows that the start-up completes a database it did not
  // create.
  EXPECT_EQ(index.valeur.toInt(), 2);
}

// Another program's database, named as ours.
QByteArray BaseEtrangere(const QString& fichier) {
  {
    // The connection ends with the block, so the bytes read afterwards are those of a closed
    // database and can be compared with the file after the start.
    auto autre = Base::Ouvrir(fichier, ModeOuverture::Creation);
    // EXPECT is used because the function returns a value, and GoogleTest's ASSERT macros only
    // compile in functions returning void.
    EXPECT_TRUE(autre && autre->Executer(QStringLiteral("CREATE TABLE Recettes (Nom TEXT, Temps INTEGER)")) &&
                autre->Executer(QStringLiteral("INSERT INTO Recettes VALUES ('Far breton', 60)")));
  }
  QFile f(fichier);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

QByteArray Octets(const QString& fichier) {
  QFile f(fichier);
  // A file that cannot be opened gives the word absent, so that a deleted file is not taken for an
  // empty one when a test expects zero bytes.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
}

TEST_F(DemarrageTest, UnFichierDUnAutreProgrammeResteTelQuel) {
  const QString fichier = ProduitDossier() + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(QDir().mkpath(ProduitDossier()));
  // The bytes are taken before the start so that even a change to the file's header would be
  // noticed.
  const QByteArray avant = BaseEtrangere(fichier);
  Demarrer();
  EXPECT_EQ(Octets(fichier), avant) << "left byte for byte";
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).contains(QStringLiteral("n'est pas une base de données Brennix")));
  // The message must give the full path, as the user has to know which file is in the way.
  EXPECT_TRUE(reponses->Textes().at(0).contains(fichier));
  EXPECT_EQ(Principale::Terminer, 1);
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
}

// A database file of zero bytes in the folder.
QString FichierVide(const QString& dossier) {
  QDir().mkpath(dossier);
  const QString fichier = dossier + QStringLiteral("/Brennix.dat");
  // Opening for writing creates the file, and truncates one already there. Nothing is written, and
  // the destructor closes it on return.
  QFile vide(fichier);
  EXPECT_TRUE(vide.open(QIODevice::WriteOnly));
  return fichier;
}

TEST_F(DemarrageTest, UnFichierVideDevientUneBaseSeulementSiLUtilisateurLeVeut) {
  const QString fichier = FichierVide(ProduitDossier());
  // The answer is queued first because the question comes up inside Demarrer, which does not
  // return until it has been answered.
  reponses->Prevoir(Reponse::Non);
  Demarrer();
  // Refusing must leave the file at zero bytes: creating the tables before asking would already
  // show here.
  EXPECT_EQ(Octets(fichier), QByteArray());
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().at(0).style, 4);
  EXPECT_TRUE(reponses->Textes().at(0).contains(fichier));
  EXPECT_EQ(Principale::Terminer, 1);
}

TEST_F(DemarrageTest, UnFichierVideAccepteDevientUneBaseNeuve) {
  const QString fichier = FichierVide(ProduitDossier());
  reponses->Prevoir(Reponse::Oui);
  Demarrer();
  EXPECT_EQ(Principale::Terminer, 0);
  // One question only: once the user has agreed, the new database is made and the start goes on to
  // the screens with no other box.
  EXPECT_EQ(reponses->Questions().size(), 1) << qPrintable(reponses->Textes().join(u'|'));
  EXPECT_EQ(Schema::Reconnaitre(fichier), Schema::NatureFichier::Brennix);
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
}

// Answers every box and notes whether the start-up was still building the
// main window when the box came.
class RepondeurPendantLeDemarrage : public Repondeur {
 public:
  // The box's style is not needed, so its parameter has no name. Answering at once keeps the
  // start-up from waiting for a user.
  int Repondre(const QString& texte, int) override {
    textes << texte;
    // The flag is read at the moment of the box, since it will have changed by the time the test
    // looks. It has the same index as the text in textes.
    pendantLeChargement << Demarrage::ChargementEnCours();
    return Reponse::Ok;
  }
  QStringList textes;
  QList<bool> pendantLeChargement;
};

// A database held in WAL by another workstation opens read-only with a
// notice; the notice waits until the main window is laid out (a box in the
// middle of the start-up left the icon bar half painted behind it).
TEST_F(DemarrageTest, LAvisDUneBaseEnWalVientApresLaMiseEnPlaceDeLaFenetre) {
  const QString fichier = ProduitDossier() + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  // This object must live through the whole start-up, as it is what keeps the database in WAL mode
  // from outside the program.
  VerrouExterne autre(fichier, QStringLiteral("wal"));
  ASSERT_TRUE(autre.Pret());
  const auto repondeur = std::make_shared<RepondeurPendantLeDemarrage>();
  DefinirRepondeur(repondeur);
  Demarrer();
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
  // The notice may still be waiting in the event queue when Demarrer returns. The loop runs at
  // most 20 rounds of at most 50 ms each and stops at the first box.
  for (int i = 0; i < 20 && repondeur->textes.isEmpty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(repondeur->textes.size(), 1) << qPrintable(repondeur->textes.join(u'|'));
  EXPECT_TRUE(repondeur->textes.first().contains(QStringLiteral("mode (WAL)"))) << qPrintable(repondeur->textes.first());
  EXPECT_FALSE(repondeur->pendantLeChargement.first()) << "the notice came in the middle of the start-up";
  // Puts the fixture's own responder back in place of the local one.
  DefinirRepondeur(reponses);
}

TEST_F(DemarrageTest, LInstanceAutoFinitSansBoiteSurUneBaseVerrouillee) {
  const QString fichier = ProduitDossier() + QStringLiteral("/Brennix.dat");
  ASSERT_TRUE(Schema::CreerBaseVide(fichier));
  // On a share the interactive program would also ask about the local database.
  Environnement::DefinirTesteurReseau([](const QString&) { return true; });
  // The lock is held until the end of the test, so the start-up meets it at each attempt to open
  // the file.
  VerrouExterne autre(fichier);
  ASSERT_TRUE(autre.Pret());
  Demarrer(QStringLiteral("Auto"));
  EXPECT_TRUE(reponses->Questions().isEmpty()) << qPrintable(reponses->Textes().join(u'|'));
  // With nobody there to answer, the failure goes to the trace in place of a box, and the instance
  // ends.
  EXPECT_EQ(Principale::Terminer, 1);
  EXPECT_TRUE(Trace().contains(QStringLiteral("Un problème est survenu lors de l'ouverture de la base de données")))
      << qPrintable(Trace());
}

TEST_F(DemarrageTest, UnEcranTropDenseEstRefuse) {
  // 144 dots per inch is one and a half times the usual 96, which the interactive start refuses.
  densite = 144;
  Demarrer();
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("Pour fonctionner Brennix nécessite une définition")));
  EXPECT_TRUE(reponses->Textes().at(0).contains(QStringLiteral("\r\nVeuillez modifier")));
  EXPECT_EQ(Principale::Terminer, 1);
  // The screen is checked before the database is touched: on a refused screen not even an empty
  // file may appear.
  EXPECT_FALSE(QFile::exists(ProduitDossier() + QStringLiteral("/Brennix.dat"))) << "the database is not opened";
}

TEST_F(DemarrageTest, UnTexteAgrandiEstAccepteAvecUnAvertissement) {
  densite = 120;
  Demarrer();
  // 120 / 96 = 1.25, kept as text with a decimal comma. Code that turns RatioDPI back into a
  // number has to expect the comma.
  EXPECT_EQ(Principale::RatioDPI, QStringLiteral("1,25"));
  ASSERT_FALSE(reponses->Questions().isEmpty());
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("Vos paramètres écran (Texte à 125%)")));
  EXPECT_EQ(Principale::Terminer, 0);
}

TEST_F(DemarrageTest, LInstanceAutoIgnoreLaDensiteEtEcritSaTrace) {
  // The same density that stops the interactive start; the background instance shows no screen and
  // must pass over the check.
  densite = 144;
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  Demarrer(QStringLiteral("Auto"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
  // Terminer is at 1 because the round is finished, not because of a failure: the trace below
  // shows that the steps were run.
  EXPECT_EQ(Principale::Terminer, 1);
  const QStringList lignes = Trace().split(QStringLiteral("\r\n"));
  ASSERT_GE(lignes.size(), 5);
  EXPECT_EQ(lignes.at(0), QStringLiteral("Process lancé depuis le poste de jdupont"));
  EXPECT_TRUE(lignes.at(1).isEmpty());
  EXPECT_TRUE(lignes.at(2).endsWith(QStringLiteral(" : Lancement du processus")));
  // Step lines begin with the date and time, so a line is recognised by how it ends.
  EXPECT_TRUE(lignes.contains(QStringLiteral(" : Epuration des Emails"), Qt::CaseSensitive) ||
              std::any_of(lignes.begin(), lignes.end(), [](const QString& l) { return l.endsWith(QStringLiteral(" : Epuration des Emails")); }));
  EXPECT_TRUE(Trace().contains(QStringLiteral("\r\n\r\n")));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormProspect"))) << "the background instance shows no screen";
  EXPECT_TRUE(lances.isEmpty());
}

TEST_F(DemarrageTest, LInstanceAutoSansEtapeNEcritQueLeDebutEtLaFin) {
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  {
    auto base = Base::Ouvrir(ProduitDossier() + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureEcriture);
    // The row gives the user jdupont the name Jean, which the trace then shows, and a setting that
    // switches the background steps off.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Parametres) "
                                              "VALUES ('jdupont', 'POSTE-1', 'Jean', 'NePasExecuterProcessus=1')")));
  }
  // The content x could not come from the program, so finding it again would mean that the old
  // cache was kept.
  Fichiers::EcrireFichier(Temporaire(QStringLiteral("ListeMails.txt")), QStringLiteral("x"), 0);
  Demarrer(QStringLiteral("Auto"));
  QStringList lignes = Trace().split(QStringLiteral("\r\n"));
  // Drops the first two words of each line. A dated line such as "date time : Fin" becomes ":
  // Fin", and the heading "Process lancé depuis le poste de Jean" becomes "depuis le poste de
  // Jean".
  for (QString& ligne : lignes) ligne = ligne.section(u' ', 2);  // without the date and time
  // These six lines are compared exactly, so no step may stand between the start and the end. The
  // line on the company cache, checked further down, can therefore only come after them.
  EXPECT_EQ(lignes.mid(0, 6), (QStringList{"depuis le poste de Jean", "", ": Lancement du processus", "", ": Fin", ""}));
  // The old inbox cache is gone, rebuilt from the database by the hidden inbox.
  const QString cache = Fichiers::LireFichier(Temporaire(QStringLiteral("ListeMails.txt")));
  EXPECT_NE(cache, QStringLiteral("x"));
  EXPECT_TRUE(cache.startsWith(QStringLiteral(",")) && cache.contains(QStringLiteral("Dossiers de messagerie"))) << cache.left(80).toStdString();
  EXPECT_TRUE(Trace().contains(QStringLiteral(" : Fichier Cache Societes")));
}

TEST_F(DemarrageTest, FermerLaFenetreEnregistreLesParametresDeLInstanceInteractive) {
  Demarrer();
  // Changed in memory only. The value can reach the database only if closing the window writes the
  // settings.
  Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("CHF"));
  Fenetre().close();
  EXPECT_EQ(Principale::Terminer, 1);
  // Checked before OuvrirBase opens a connection of the test's own to read the settings back.
  EXPECT_FALSE(BaseEnCours()) << "the shared connection is released";
  EXPECT_TRUE(OuvrirBase()
                  ->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme'")).valeur
                  .toString()
                  .contains(QStringLiteral("Devise=CHF")));
}

TEST_F(DemarrageTest, UneFinParLeDrapeauNEnregistreRien) {
  Demarrer();
  Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("CHF"));
  // This is how another part of the program asks for the end: it raises the flag and the next
  // timer tick acts on it. The tick is called directly, so the test does not wait for the timer.
  Principale::Terminer = 1;
  Fenetre().Minuterie().Tic();
  EXPECT_EQ(finsDeProcessus, 1);
  // Ending by the flag skips the saving that closing the window does, so settings changed since
  // the last save are lost.
  EXPECT_FALSE(OuvrirBase()
                   ->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme'")).valeur
                   .toString()
                   .contains(QStringLiteral("Devise=CHF")));
}

TEST_F(DemarrageTest, FermerLaFenetreDeLInstanceAutoNEnregistreRien) {
  ASSERT_TRUE(Schema::CreerBaseVide(ProduitDossier() + QStringLiteral("/Brennix.dat")));
  Demarrer(QStringLiteral("Auto"));
  // The finished round has left the flag at 1. It is lowered so that the window closes as in a
  // running instance, and the background mode is the one reason left for not saving.
  Principale::Terminer = 0;
  Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("CHF"));
  Fenetre().close();
  EXPECT_FALSE(OuvrirBase()
                   ->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme'")).valeur
                   .toString()
                   .contains(QStringLiteral("Devise=CHF")));
}

// Runs the real executable as a separate process, without the fixture, so that nothing in the
// start-up is replaced by a test double.
TEST(ProgrammeAuto, FaitSaTourneeEtSeTermineSeul) {
  QTemporaryDir dossier;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  // The data folders and the temporary folder all point into one directory that is deleted with
  // the test, which keeps the child away from the real settings of the workstation.
  environnement.insert(QStringLiteral("APPDATA"), dossier.path() + QStringLiteral("/appdata"));
  environnement.insert(QStringLiteral("ALLUSERSPROFILE"), dossier.path() + QStringLiteral("/ProgramData"));
  environnement.insert(QStringLiteral("ProgramData"), dossier.path() + QStringLiteral("/ProgramData"));
  environnement.insert(QStringLiteral("TEMP"), dossier.path());
  environnement.insert(QStringLiteral("USERNAME"), QStringLiteral("jdupont"));
  // Qt's offscreen platform lets the program create its hidden windows on a machine without a
  // display.
  environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The folder appdata/Brennix is not there yet, so this also relies on CreerBaseVide to make the
  // missing parents.
  ASSERT_TRUE(Schema::CreerBaseVide(dossier.path() + QStringLiteral("/appdata/Brennix/Brennix.dat")));
  QProcess programme;
  programme.setProcessEnvironment(environnement);
  programme.start(QStringLiteral(BRENNIX_PROGRAMME), {QStringLiteral("Auto")});
  // Waits up to 30 seconds. If the program is still running then, the test fails and the QProcess
  // destructor kills it.
  ASSERT_TRUE(programme.waitForFinished(30000)) << "the background instance ends by itself";
  EXPECT_EQ(programme.exitCode(), 0);
  // The trace is a temporary file of the program's private folder.
  const QString trace = Fichiers::LireFichier(dossier.path() + u'/' + QFileInfo(Chemins::NomDossierTemporairePrive()).fileName() +
                                              QStringLiteral("/SuiviProcessBX.txt"));
  // A child process has its own memory, so the trace file and the exit code are all the test can
  // judge it by.
  EXPECT_TRUE(trace.startsWith(QStringLiteral("Process lancé depuis le poste de jdupont"))) << qPrintable(trace);
  EXPECT_TRUE(trace.contains(QStringLiteral(" : Fin")));
}

// Records the window's state each time it is shown.
class TemoinAffichages : public QObject {
 public:
  QList<Qt::WindowStates> etats;
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // The filter sees the event before the window does, so the state noted is the one it is being
    // shown with. The cast holds because the filter is installed on a widget.
    if (evenement->type() == QEvent::Show) etats << static_cast<QWidget*>(objet)->windowState();
    // False lets the event go on to the window; true would swallow it.
    return false;
  }
};

TEST_F(DemarrageTest, LaFenetreParaitAgrandieDesSonPremierAffichage) {
  TemoinAffichages temoin;
  // Installed before Demarrer, as the first showing happens during the start-up and is the one
  // that matters.
  Fenetre().installEventFilter(&temoin);
  Demarrer();
  Fenetre().removeEventFilter(&temoin);
  ASSERT_FALSE(temoin.etats.isEmpty());
  // Checking the final state alone would miss a window that appears at its normal size and is
  // enlarged a moment later.
  EXPECT_TRUE(temoin.etats.first().testFlag(Qt::WindowMaximized)) << "shown first at its built-in size";
  EXPECT_TRUE(Fenetre().isMaximized());
}

// The company screen comes up showing the recycle bin (as a click on its
// picture leaves it); once the start-up ends the tree leaves the bin out.
TEST_F(DemarrageTest, LeDemarrageLaisseLaCorbeilleHorsDeLArbre) {
  // Replaces the way the screen is built, and so must come before Demarrer, which creates it. The
  // screen then starts with the bin displayed, without any simulated click.
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] {
    auto* ecran = new FormProspect;
    ecran->DefinirAfficherCorbeille(1);
    return ecran;
  });
  Demarrer();
  auto* prospect = qobject_cast<FormProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  // The screen was built with 1, so a 0 here can only have been set in the course of the start-up.
  EXPECT_EQ(prospect->AfficherCorbeille(), 0);
}

}  // namespace
