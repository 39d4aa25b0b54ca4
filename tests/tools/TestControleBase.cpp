// ControleBX's search for the database, the removal of the redirection and
// the stop of the running programs, over temporary folders and real child
// processes.

#include "EnvironnementTest.h"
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

struct CasLocalisation {
  const char* nom;
  bool baseDunlith, marqueur, baseProduit;
  const char* redirectionDunlith;  // first line, nullptr: no file
  const char* redirectionProduit;
  const char* attendu;  // "%R" stands for the temporary root
  bool gris;
};

class LocalisationControle : public ControleBX, public ::testing::WithParamInterface<CasLocalisation> {};

TEST_P(LocalisationControle, DesigneLaBaseQueLeProgrammeOuvrirait) {
  const CasLocalisation& cas = GetParam();
  if (cas.baseDunlith) Creer(Dunlith(QStringLiteral("Brennix.dat")));
  if (cas.marqueur) Creer(Dunlith(QStringLiteral("ConnexionODBC.txt")));
  if (cas.baseProduit) Creer(Produit(QStringLiteral("Brennix.dat")));
  if (cas.redirectionDunlith) Creer(Dunlith(QStringLiteral("redirection.txt")), QString::fromUtf8(cas.redirectionDunlith));
  if (cas.redirectionProduit) Creer(Produit(QStringLiteral("redirection.txt")), QString::fromUtf8(cas.redirectionProduit));
  ControleBase controle;
  controle.Localiser();
  EXPECT_EQ(controle.BaseActuelle(), QString::fromUtf8(cas.attendu).replace(QStringLiteral("%R"), Racine()));
  EXPECT_EQ(controle.LienCompactageGris(), cas.gris);
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LocalisationControle,
    ::testing::Values(
        CasLocalisation{"baseMySQL", true, true, false, "/partage", nullptr, "Base de données MySQL", true},
        CasLocalisation{"dunlithRedirige", true, false, false, "/srv/partage équipe", nullptr,
                        "/srv/partage équipe/Brennix.dat", false},
        CasLocalisation{"redirectionDuProduitIgnoreeSiDunlith", true, false, true, nullptr, "/partage",
                        "%R/ProgramData/DunlithV5/Brennix.dat", false},
        CasLocalisation{"produitRedirige", false, false, true, nullptr, "/partage", "/partage/Brennix.dat", false},
        CasLocalisation{"produitSeul", false, false, true, nullptr, nullptr, "%R/ProgramData/Brennix/Brennix.dat", false},
        CasLocalisation{"aucuneBase", false, false, false, nullptr, nullptr,
                        "%R/ProgramData/Application Data/Brennix/Brennix.dat", false},
        CasLocalisation{"premiereLigneVide", false, false, true, nullptr, "", "/Brennix.dat", false}),
    [](const auto& info) { return std::string(info.param.nom); });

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
  EXPECT_EQ(controle.BaseActuelle(), Produit(QStringLiteral("Brennix.dat")));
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
