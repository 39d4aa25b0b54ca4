// The data folder and the shared connection of the process.

#include "EnvironnementTest.h"
#include "VerrouExterne.h"
#include "core/BaseDonnees.h"
#include "core/ConnexionDuFil.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/Environnement.h"

#include <QFile>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Checks how the data folder is chosen and how the connection shared by the process is opened,
// reused, refused and closed. A test usually points Principale::Chemin at a folder, calls
// OuvrirBase, then looks at the connection returned, at the messages recorded in reponses and at
// Principale::Terminer, which becomes 1 when the program has to end. This state belongs to the
// whole process, so the path, the command line and the prepared answers must be set before the
// call. The cases that need other rights run in a child process. The last tests look for the
// Dunlith database.
const QString kIllisible = QStringLiteral(
    "CRM Brennix ne parviens pas à lire le fichier de base de données. Vérifier votre accès au dossier partagé puis "
    "relancer le logiciel");
const QString kQuestionLocale = QStringLiteral("Souhaitez-vous vous connecter à la base locale ?");

class BaseDonneesTest : public EnvironnementTest {
 protected:
  // Returns the folder and not the file, because that is what Principale::Chemin expects. The
  // check is an EXPECT since the fatal ASSERT macros cannot be used in a function that returns a
  // value.
  QString CreerBase(const QString& relatif) {
    const QString dossier = Dossier(relatif);
    EXPECT_TRUE(Schema::CreerBaseVide(dossier + QStringLiteral("/Brennix.dat")));
    return dossier;
  }
};

using Verrou = VerrouExterne;

TEST_F(BaseDonneesTest, DossierDonneesSuitLeProfilCommun) {
  const QString commun = Dossier(QStringLiteral("ProgramData"));
  const QString appdata = Dossier(QStringLiteral("appdata"));
  EXPECT_TRUE(EstProgramData());
  EXPECT_EQ(DossierDonnees(), appdata) << "no shared database yet: the user's own folder";

  // Creating the database is enough to change the answer of DossierDonnees from the user's folder
  // to the common one. Nothing is reset in between, so the choice depends on what is on disk at
  // the time of the call.
  CreerBase(QStringLiteral("ProgramData/Brennix"));
  EXPECT_EQ(DossierDonnees(), commun);
  EXPECT_EQ(DossierProduit(), commun + QStringLiteral("/Brennix"));

  // A common profile with another name than ProgramData follows the older layout: the data folder
  // is its Application Data subfolder, even though no database exists there.
  const QString ancien = Dossier(QStringLiteral("All Users"));
  qputenv("ALLUSERSPROFILE", QFile::encodeName(ancien));
  EXPECT_FALSE(EstProgramData());
  EXPECT_EQ(DossierDonnees(), ancien + QStringLiteral("/Application Data"));

  qputenv("ALLUSERSPROFILE", QFile::encodeName(Dossier(QStringLiteral("programdata"))));
  EXPECT_FALSE(EstProgramData()) << "the test is case-sensitive";
}

TEST_F(BaseDonneesTest, TesterDossierEcritPuisEfface) {
  const QString dossier = Dossier(QStringLiteral("partage"));
  EXPECT_TRUE(TesterDossier(dossier));
  EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/test.txt")));
  EXPECT_FALSE(TesterDossier(Racine() + QStringLiteral("/absent")));
}

// Runs the check without the rights of the superuser, who may write anywhere.
void SansPrivileges(const QStringList& chemins) {
  if (geteuid() != 0) return;
  // The rights for others are added while the process still has the power to do so, and are
  // combined with the existing ones. Without them, the test folders might be closed to the process
  // once it has changed user.
  for (const QString& chemin : chemins) {
    QFile::setPermissions(chemin, QFile::permissions(chemin) | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                      QFileDevice::WriteOther);
  }
  // The group is changed first, because a process that has given up the superuser's identity may
  // no longer change its group. The change cannot be undone, so callers do this in a child
  // process; exit code 10 marks a failure of the change itself.
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
}

TEST_F(BaseDonneesTest, TesterDossierRefuseUnDossierProtege) {
  const QString dossier = Dossier(QStringLiteral("protege"));
  QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
  // EXPECT_EXIT runs the block in a child process, which keeps the loss of rights away from the
  // other tests. Just the root folder is passed to SansPrivileges, so the protected folder stays
  // closed to writing. The verdict comes back as the exit code.
  EXPECT_EXIT(
      {
        SansPrivileges({Racine()});
        const bool ecrit = TesterDossier(dossier);
        _exit(!ecrit && !QFile::exists(dossier + QStringLiteral("/test.txt")) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(BaseDonneesTest, OuvrirBaseGardeLaConnexionVivante) {
  Principale::Chemin = CreerBase(QStringLiteral("base"));
  auto premiere = OuvrirBase();
  ASSERT_TRUE(premiere);
  EXPECT_EQ(BaseEnCours(), premiere);
  // The new path leads to no database, so getting the same pointer back shows that a live
  // connection is returned without looking at the path again.
  Principale::Chemin = QStringLiteral("/ailleurs");
  EXPECT_EQ(OuvrirBase(), premiere);
  EXPECT_EQ(Principale::Terminer, 0);
}

// A thread with a connection of its own never reaches the shared one, not
// even once its own has stopped answering, and asks the user nothing.
TEST_F(BaseDonneesTest, UnFilAvecSaConnexionNeTouchePasALaConnexionPartagee) {
  Principale::Chemin = CreerBase(QStringLiteral("base"));
  const std::shared_ptr<Base> partagee = OuvrirBase();
  ASSERT_TRUE(partagee);
  const std::shared_ptr<Base> propre =
      Base::Ouvrir(Principale::Chemin + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureEcriture);
  ASSERT_TRUE(propre);
  std::shared_ptr<Base> vue, vueFermee, vueApres;
  // The thread takes three readings: with its own connection, after closing that connection, and
  // once ConnexionDuFil has gone out of scope. The middle one must be null instead of falling back
  // on the shared connection, which the thread sees again after the block. The results are read
  // after join, so the two threads do not touch them at the same time.
  std::thread fil([&] {
    {
      ConnexionDuFil connexion(propre);
      vue = OuvrirBase();
      propre->Fermer();
      vueFermee = OuvrirBase();
    }
    vueApres = BaseEnCours();
  });
  fil.join();
  EXPECT_EQ(vue, propre);
  EXPECT_EQ(vueFermee, nullptr) << "its own connection closed, the thread gets none";
  EXPECT_EQ(vueApres, partagee);
  EXPECT_EQ(OuvrirBase(), partagee) << "the window's thread keeps the shared connection";
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_EQ(Principale::Terminer, 0);
}

TEST_F(BaseDonneesTest, BaseIntrouvableDemandeLaFin) {
  Principale::Chemin = Dossier(QStringLiteral("vide"));
  // A plain widget stands for the splash window, so that the test can see the failed opening
  // unload it.
  Fenetres::Enregistrer(QStringLiteral("Accueil"), [] { return new QWidget; });
  Fenetres::AuPremierPlan(QStringLiteral("Accueil"));

  EXPECT_FALSE(OuvrirBase());
  EXPECT_EQ(reponses->Textes(), QStringList{kIllisible});
  EXPECT_EQ(reponses->Questions().at(0).style, 0);
  EXPECT_EQ(Principale::Terminer, 1);
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("Accueil"))) << "the splash is unloaded";
}

TEST_F(BaseDonneesTest, BaseIllisibleSeTaitDansLInstanceAuto) {
  Principale::Chemin = Dossier(QStringLiteral("vide"));
  // With this command line the message is left out, as nobody may be there to answer it, but the
  // end of the program is still requested.
  Principale::LigneDeCommande = QStringLiteral("Auto");
  EXPECT_FALSE(OuvrirBase());
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_EQ(Principale::Terminer, 1);
}

TEST_F(BaseDonneesTest, BaseVerrouilleeSurUnDisqueLocal) {
  Principale::Chemin = CreerBase(QStringLiteral("base"));
  // The lock lasts as long as this object. Pret is checked before OuvrirBase, otherwise the
  // opening could succeed simply because the lock was not yet held.
  Verrou verrou(Principale::Chemin + QStringLiteral("/Brennix.dat"));
  ASSERT_TRUE(verrou.Pret());

  EXPECT_FALSE(OuvrirBase());
  ASSERT_EQ(reponses->Questions().size(), 1) << "no local-database question on a local disk";
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(
      QStringLiteral("Un problème est survenu lors de l'ouverture de la base de données : ")));
  EXPECT_EQ(Principale::Terminer, 1);
}

TEST_F(BaseDonneesTest, BaseVerrouilleeSurLeReseauProposeLaBaseLocale) {
  const QString partage = CreerBase(QStringLiteral("reseau"));
  const QString locale = CreerBase(QStringLiteral("appdata/Brennix"));
  // Just the share counts as a network path, so the local copy is handled as a local disk. The
  // path is captured by value and does not depend on the life of the test's variable.
  Environnement::DefinirTesteurReseau([partage](const QString& d) { return d.startsWith(partage); });
  Principale::Chemin = partage;
  Verrou verrou(partage + QStringLiteral("/Brennix.dat"));
  ASSERT_TRUE(verrou.Pret());

  // The answers are used in order: the first closes the message about the locked file, the second
  // accepts the local database. Principale::Chemin then moves to the local folder, so later
  // openings go there too.
  reponses->Prevoir(Reponse::Ok);
  reponses->Prevoir(Reponse::Ok);
  auto base = OuvrirBase();
  ASSERT_TRUE(base);
  EXPECT_EQ(reponses->Questions().size(), 2);
  EXPECT_EQ(reponses->Questions().at(1).texte, kQuestionLocale);
  EXPECT_EQ(reponses->Questions().at(1).style, 1);
  EXPECT_EQ(Principale::Chemin, locale);
  EXPECT_EQ(base->Fichier(), locale + QStringLiteral("/Brennix.dat"));
  EXPECT_EQ(Principale::Terminer, 0);
}

TEST_F(BaseDonneesTest, BaseVerrouilleeSurLeReseauRefusDeLaBaseLocale) {
  const QString partage = CreerBase(QStringLiteral("reseau"));
  Environnement::DefinirTesteurReseau([](const QString&) { return true; });
  Principale::Chemin = partage;
  Verrou verrou(partage + QStringLiteral("/Brennix.dat"));
  ASSERT_TRUE(verrou.Pret());

  reponses->Prevoir(Reponse::Ok);
  // The second answer declines the local database. The path must then stay on the share, and the
  // program is asked to end.
  reponses->Prevoir(Reponse::Annuler);
  EXPECT_FALSE(OuvrirBase());
  EXPECT_EQ(Principale::Chemin, partage);
  EXPECT_EQ(Principale::Terminer, 1);
}

TEST_F(BaseDonneesTest, LeSecondEssaiOuvreEnLectureSeuleUneBaseProtegee) {
  const QString dossier = CreerBase(QStringLiteral("protegee"));
  const QString fichier = dossier + QStringLiteral("/Brennix.dat");
  QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);
  // The file is read-only and the child has no special rights, so opening for writing fails and
  // the read-only attempt succeeds. Expectations made in a child would not reach the parent, so
  // exit codes 1 to 7 tell which step failed. The folder is made accessible to others but the file
  // is not made writable.
  EXPECT_EXIT(
      {
        SansPrivileges({Racine(), dossier});
        Principale::Chemin = dossier;
        auto base = OuvrirBase();
        if (!base) _exit(1);
        if (!base->EstLectureSeule()) _exit(2);
        if (base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('X')"))) _exit(3);
        if (base->DerniereErreur().genre != GenreErreur::LectureSeule) _exit(4);
        if (base->Valeur(QStringLiteral("SELECT count(*) FROM Requetes")).valeur.toInt() != 4) _exit(5);
        // Said once, naming the file, however often the connection is made again.
        FermerConnexion();
        if (!OuvrirBase()) _exit(6);
        const QStringList attendu{QStringLiteral("La base de données %1 est ouverte en lecture seule : les "
                                                 "modifications ne pourront pas être enregistrées.")
                                      .arg(fichier)};
        _exit(reponses->Textes() == attendu && Principale::Terminer == 0 ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(BaseDonneesTest, TableExisteLaisseLaConnexionAuxAutres) {
  Principale::Chemin = CreerBase(QStringLiteral("base"));
  auto avant = OuvrirBase();
  // This record set stays open across the calls to TableExiste. If they closed the shared
  // connection, the set would jump to its end and the last check would fail.
  Enregistrements lignes = avant->OuvrirEnregistrements(QStringLiteral("SELECT NomReq FROM Requetes ORDER BY Num"));
  ASSERT_FALSE(lignes.EstFin());
  EXPECT_TRUE(TableExiste(QStringLiteral("requetes")));
  EXPECT_FALSE(TableExiste(QStringLiteral("SyncGCal")));
  EXPECT_TRUE(avant->EstOuverte()) << "the connection another caller holds stays usable";
  EXPECT_EQ(OuvrirBase(), avant);
  lignes.Suivant();
  EXPECT_FALSE(lignes.EstFin()) << "and so does its record set";
}

TEST_F(BaseDonneesTest, TableExisteSansBaseRepondFaux) {
  Principale::Chemin = Dossier(QStringLiteral("vide"));
  // Without a database the answer is false, just as for a missing table. The Auto command line
  // keeps the failed opening from showing a message.
  Principale::LigneDeCommande = QStringLiteral("Auto");
  EXPECT_FALSE(TableExiste(QStringLiteral("Societes")));
}

TEST_F(BaseDonneesTest, FermerBaseFermeToutEtDechargeLaRecuperationDesMails) {
  Principale::Chemin = CreerBase(QStringLiteral("base"));
  Fenetres::Enregistrer(QStringLiteral("FormRecupMails"), [] { return new QWidget; });
  Fenetres::Charger(QStringLiteral("FormRecupMails"));
  // Keeping a pointer lets the test look at the connection after FermerBase: the object is still
  // there but closed, while BaseEnCours gives nothing.
  auto base = OuvrirBase();
  ASSERT_TRUE(base);

  FermerBase();
  EXPECT_FALSE(base->EstOuverte());
  EXPECT_FALSE(BaseEnCours());
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormRecupMails")));
  EXPECT_TRUE(OuvrirBase()) << "the next use opens it again";
}

TEST_F(BaseDonneesTest, NumerotationDistribueeInutilisee) {
  EXPECT_FALSE(BaseDistribuee());
  EXPECT_EQ(NumDistribue(QString()), 0);
  EXPECT_EQ(NumDistribue(QStringLiteral("Societes")), 0);
}

TEST_F(BaseDonneesTest, DetecterDunlithLitLeLocalisateur) {
  const QString partage = Dossier(QStringLiteral("dunlith"));
  // The file is created empty, which is enough: the detection goes by its presence, and the
  // locator file gives the folder in which to look.
  QFile(partage + QStringLiteral("/Dunlith.mde")).open(QIODevice::WriteOnly);
  Fichiers::EcrireFichier(Dossier(QStringLiteral("ProgramData/DunlithV4")) + QStringLiteral("/AccesReseau.txt"),
                          partage, 0);
  DetecterDunlith();
  EXPECT_EQ(Principale::CheminDNL(), partage + QStringLiteral("/Dunlith.mde"));
}

TEST_F(BaseDonneesTest, DetecterDunlithSArreteAuLocalisateurSansBase) {
  Fichiers::EcrireFichier(Dossier(QStringLiteral("ProgramData/DunlithV4")) + QStringLiteral("/AccesReseau.txt"),
                          Dossier(QStringLiteral("sansbase")), 0);
  // A database does exist in the programs folder, where the next test finds it. It must be ignored
  // here because the locator file comes first, even when the folder it names holds no database.
  // The path set earlier has to be erased too, not kept as a result.
  QFile(Dossier(QStringLiteral("programmes/DunlithV4")) + QStringLiteral("/Dunlith.mde")).open(QIODevice::WriteOnly);
  Principale::DefinirCheminDNL(QStringLiteral("ancien"));
  DetecterDunlith();
  EXPECT_TRUE(Principale::CheminDNL().isEmpty());
}

TEST_F(BaseDonneesTest, DetecterDunlithTrouveLaBaseInstallee) {
  const QString base = Dossier(QStringLiteral("programmes/DunlithV4")) + QStringLiteral("/Dunlith.mde");
  QFile(base).open(QIODevice::WriteOnly);
  DetecterDunlith();
  EXPECT_EQ(Principale::CheminDNL(), base);
}

}  // namespace
