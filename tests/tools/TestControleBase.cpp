// ControleBX's search for the database, the removal of the redirection and
// the stop of the running programs, over temporary folders and real child
// processes.

#include "EnvironnementTest.h"
#include "core/EmplacementBase.h"
#include "core/Fichiers.h"
#include "tools/ControleBase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

namespace {

using controlebx::ControleBase;

class ControleBX : public EnvironnementTest {
 protected:
  // The running programs this test sees (and stops) are its own children
  // only: other test programs run side by side with theirs.
  void SetUp() override {
    EnvironnementTest::SetUp();
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = Dossier(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  void TearDown() override {
    qputenv("XDG_RUNTIME_DIR", m_runtime);
    EnvironnementTest::TearDown();
  }
  QByteArray m_runtime;
  void Creer(const QString& chemin, const QString& texte = QString()) {
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    ASSERT_TRUE(Fichiers::EcrireFichier(chemin, texte, 0));
  }
  QString Dunlith(const QString& nom) { return Racine() + QStringLiteral("/ProgramData/DunlithV5/") + nom; }
  QString Produit(const QString& nom) { return Racine() + QStringLiteral("/ProgramData/Brennix/") + nom; }
};

// Where each program keeps what: "%R" stands for the temporary root, the
// user's data folder (the program's per-user default puts its database in
// "%R/appdata/Brennix"); "%R/ProgramData" is the folder shared by all users.
struct CasLocalisation {
  const char* nom;
  bool baseDunlith, marqueur;
  const char* baseBrennix;         // a folder holding a Brennix.dat, or nullptr
  const char* autreBase;           // another folder holding one (a share)
  const char* redirectionDunlith;  // first line, nullptr: no file
  const char* dossierRedirection;  // folder of the main program's redirection.txt
  const char* redirection;
  const char* attendu;
  bool gris;
};

class LocalisationControle : public ControleBX, public ::testing::WithParamInterface<CasLocalisation> {};

// ControleBX names the file the program opens, because both ask the one
// routine of the start-up.
TEST_P(LocalisationControle, DesigneLaBaseQueLeProgrammeOuvre) {
  const CasLocalisation& cas = GetParam();
  const auto chemin = [this](const char* texte) { return QString::fromUtf8(texte).replace(QStringLiteral("%R"), Racine()); };
  if (cas.baseDunlith) Creer(Dunlith(QStringLiteral("Brennix.dat")));
  if (cas.marqueur) Creer(Dunlith(QStringLiteral("ConnexionODBC.txt")));
  if (cas.baseBrennix) Creer(chemin(cas.baseBrennix) + QStringLiteral("/Brennix.dat"));
  if (cas.autreBase) Creer(chemin(cas.autreBase) + QStringLiteral("/Brennix.dat"));
  if (cas.redirectionDunlith) Creer(Dunlith(QStringLiteral("redirection.txt")), chemin(cas.redirectionDunlith));
  if (cas.redirection) Creer(chemin(cas.dossierRedirection) + QStringLiteral("/redirection.txt"), chemin(cas.redirection));
  ControleBase controle;
  controle.Localiser();
  EXPECT_EQ(controle.BaseActuelle(), chemin(cas.attendu));
  if (!cas.baseDunlith) EXPECT_EQ(controle.BaseActuelle(), EmplacementBase::Localiser().Fichier());
  EXPECT_EQ(controle.LienCompactageGris(), cas.gris);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LocalisationControle,
    ::testing::Values(
        CasLocalisation{"baseMySQL", true, true, nullptr, nullptr, "/partage", nullptr, nullptr, "Base de données MySQL", true},
        CasLocalisation{"dunlithRedirige", true, false, nullptr, nullptr, "/srv/partage équipe", nullptr, nullptr,
                        "/srv/partage équipe/Brennix.dat", false},
        CasLocalisation{"redirectionDuProduitIgnoreeSiDunlith", true, false, "%R/ProgramData/Brennix", "%R/partage", nullptr,
                        "%R/ProgramData/Brennix", "%R/partage", "%R/ProgramData/DunlithV5/Brennix.dat", false},
        CasLocalisation{"parDefautParUtilisateur", false, false, "%R/appdata/Brennix", nullptr, nullptr, nullptr, nullptr,
                        "%R/appdata/Brennix/Brennix.dat", false},
        CasLocalisation{"parUtilisateurRedirige", false, false, "%R/appdata/Brennix", "%R/partage d'équipe", nullptr, "%R/appdata/Brennix",
                        "%R/partage d'équipe", "%R/partage d'équipe/Brennix.dat", false},
        CasLocalisation{"dossierCommun", false, false, "%R/ProgramData/Brennix", nullptr, nullptr, nullptr, nullptr,
                        "%R/ProgramData/Brennix/Brennix.dat", false},
        CasLocalisation{"dossierCommunRedirige", false, false, "%R/ProgramData/Brennix", "%R/partage", nullptr,
                        "%R/ProgramData/Brennix", "%R/partage", "%R/partage/Brennix.dat", false},
        CasLocalisation{"redirectionInjoignable", false, false, "%R/appdata/Brennix", nullptr, nullptr, "%R/appdata/Brennix", "%R/nulle part",
                        "%R/appdata/Brennix/Brennix.dat", false},
        CasLocalisation{"premiereLigneVide", false, false, "%R/appdata/Brennix", nullptr, nullptr, "%R/appdata/Brennix", "",
                        "%R/appdata/Brennix/Brennix.dat", false},
        CasLocalisation{"aucuneBase", false, false, nullptr, nullptr, nullptr, nullptr, nullptr, "%R/appdata/Brennix/Brennix.dat", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// The data folders follow the environment as the program's do.
TEST_F(ControleBX, LesDossiersSuiventLEnvironnement) {
  const QByteArray avant = qgetenv("APPDATA");
  const QString ailleurs = Dossier(QStringLiteral("autre profil"));
  Creer(ailleurs + QStringLiteral("/Brennix/Brennix.dat"));
  qputenv("APPDATA", QFile::encodeName(ailleurs));
  ControleBase controle;
  controle.Localiser();
  qputenv("APPDATA", avant);
  EXPECT_EQ(controle.BaseActuelle(), ailleurs + QStringLiteral("/Brennix/Brennix.dat"));
}

// On the per-user default, the redirection the program follows is the one
// removed; the file shown then is the local one.
TEST_F(ControleBX, LaRedirectionDuProgrammeEstCelleQuiEstSupprimee) {
  Creer(Racine() + QStringLiteral("/appdata/Brennix/Brennix.dat"));
  const QString partage = Dossier(QStringLiteral("partage"));
  Creer(partage + QStringLiteral("/Brennix.dat"));
  Creer(Racine() + QStringLiteral("/appdata/Brennix/redirection.txt"), partage);
  ControleBase controle;
  controle.Localiser();
  EXPECT_EQ(controle.BaseActuelle(), partage + QStringLiteral("/Brennix.dat"));
  controle.SupprimerRedirection();
  EXPECT_EQ(reponses->Textes(), QStringList{controlebx::kMessageRedirectionSupprimee});
  EXPECT_FALSE(QFile::exists(Racine() + QStringLiteral("/appdata/Brennix/redirection.txt")));
  EXPECT_EQ(controle.BaseActuelle(), Racine() + QStringLiteral("/appdata/Brennix/Brennix.dat"));
}

TEST_F(ControleBX, SupprimerUneRedirectionPresenteOuAbsente) {
  Creer(Dunlith(QStringLiteral("Brennix.dat")));
  Creer(Dunlith(QStringLiteral("ConnexionODBC.txt")));
  Creer(Dunlith(QStringLiteral("redirection.txt")), QStringLiteral("/partage"));
  ControleBase controle;
  controle.Localiser();
  ASSERT_TRUE(controle.LienCompactageGris());
  controle.SupprimerRedirection();
  EXPECT_FALSE(QFile::exists(Dunlith(QStringLiteral("ConnexionODBC.txt"))));
  EXPECT_FALSE(QFile::exists(Dunlith(QStringLiteral("redirection.txt"))));
  EXPECT_EQ(controle.BaseActuelle(), Dunlith(QStringLiteral("Brennix.dat")));
  EXPECT_FALSE(controle.LienCompactageGris());
  EXPECT_EQ(reponses->Textes(), QStringList{controlebx::kMessageRedirectionSupprimee});
  // Again: nothing left to remove, the marker (made again) still goes.
  Creer(Dunlith(QStringLiteral("ConnexionODBC.txt")));
  controle.SupprimerRedirection();
  EXPECT_FALSE(QFile::exists(Dunlith(QStringLiteral("ConnexionODBC.txt"))));
  EXPECT_EQ(reponses->Textes().last(), controlebx::kMessageSansRedirection);
  EXPECT_EQ(controle.BaseActuelle(), Dunlith(QStringLiteral("Brennix.dat")));
}

TEST_F(ControleBX, ArreteLesProgrammesInscritsDeCetUtilisateurEtRienDAutre) {
  const auto lancer = [](QProcess& processus, const QString& programme) {
    processus.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_inscrit"), {programme, programme});
    return processus.waitForReadyRead(10000);
  };
  QProcess brennix, dunlith, autre;
  ASSERT_TRUE(lancer(brennix, QStringLiteral("Brennix")));
  ASSERT_TRUE(lancer(dunlith, QStringLiteral("Dunlith")));
  ASSERT_TRUE(lancer(autre, QStringLiteral("Ferlune")));
  ControleBase controle;
  controle.delaiArretMs = 300;
  int battements = 0;
  QTimer peinture;
  QObject::connect(&peinture, &QTimer::timeout, [&] { ++battements; });
  peinture.start(20);
  QSignalSpy fini(&controle, &ControleBase::Fini);
  controle.ArreterProgrammes();
  // The call returns at once; the message comes after the two steps.
  EXPECT_TRUE(reponses->Textes().isEmpty());
  ASSERT_TRUE(fini.wait(10000));
  EXPECT_GE(battements, 5);
  EXPECT_EQ(reponses->Textes(), QStringList{controlebx::kMessageProgrammesArretes});
  for (QProcess* arrete : {&brennix, &dunlith})
    EXPECT_TRUE(arrete->state() == QProcess::NotRunning || arrete->waitForFinished(5000));
  EXPECT_EQ(autre.state(), QProcess::Running);
  const QString journal = JournalErreurs();
  EXPECT_TRUE(journal.contains(QStringLiteral("Arrêt demandé à Brennix (processus "))) << qPrintable(journal);
  EXPECT_TRUE(journal.contains(QStringLiteral("Arrêt demandé à Dunlith (processus "))) << qPrintable(journal);
  EXPECT_FALSE(journal.contains(QStringLiteral("Ferlune")));
  autre.closeWriteChannel();
  autre.waitForFinished(5000);
}

}  // namespace
