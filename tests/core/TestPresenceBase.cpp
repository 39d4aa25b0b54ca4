// The entries that say which workstations hold the shared database open:
// written by the opening, removed by the closing and by the end of the
// process, kept alive by the heartbeat, pruned when stale, and never a file
// of SQLite's own.

#include "EcrivainsSimultanes.h"
#include "EnvironnementTest.h"
#include "core/BaseDonnees.h"
#include "core/PresenceBase.h"
#include "core/Principale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Fixture for the tests that need a database: each starts from a new one, with its path in
// fichierBase. Opening it is left to the test, since several call PresenceBase directly instead.
class PresenceBaseTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on
    // fichierBase being set.
    ASSERT_TRUE(NouvelleBase());
    fichierBase = Principale::Chemin + QStringLiteral("/Brennix.dat");
  }
  void TearDown() override {
    // PresenceBase is reached through static calls, so an entry written by Inscrire or OuvrirBase
    // would not go away with the fixture object. It is withdrawn before the base environment is
    // torn down.
    PresenceBase::Retirer();
    EnvironnementTest::TearDown();
  }
  // An entry of another workstation, last touched `age` seconds ago.
  QString EntreeEtrangere(const QString& nom, const QString& ligne, int age) {
    // QFile::open does not create missing folders. mkpath also succeeds when the folder already
    // exists, so the helper can be called repeatedly.
    QDir().mkpath(PresenceBase::Dossier(fichierBase));
    const QString chemin = PresenceBase::Dossier(fichierBase) + u'/' + nom;
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(ligne.toLatin1() + "\r\n");
    // The buffered text must reach the disk before the time is set; written later, on close, it
    // would bring the modification time back to now and lose the age.
    fichier.flush();
    EXPECT_TRUE(fichier.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    return chemin;
  }
  QString fichierBase;
};

// Only the last extension of the file name gives way to .ldb.d, whatever its case. A dot in a
// parent folder, as in données.dat, is left alone, and a name without extension just gains .d.
TEST(DossierPresence, LeNomDuFichierSeulPerdSonExtension) {
  const struct {
    const char* base;
    const char* dossier;
  } cas[] = {
      {"/srv/partage/Brennix.dat", "/srv/partage/Brennix.ldb.d"},
      {"/srv/données.dat/QuorvelDB.dat", "/srv/données.dat/QuorvelDB.ldb.d"},
      {"/srv/Base Commune/Clients.DAT", "/srv/Base Commune/Clients.ldb.d"},
      {"/srv/partage/Brennix", "/srv/partage/Brennix.d"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(PresenceBase::Dossier(QString::fromUtf8(c.base)), QString::fromUtf8(c.dossier)) << c.base;
}

TEST_F(PresenceBaseTest, LOuvertureInscritLePosteEtLaFermetureLeRetire) {
  ASSERT_TRUE(OuvrirBase());
  const QString entree = PresenceBase::FichierEntree(fichierBase);
  // The process id in the file name keeps two instances on one workstation apart. The list shows
  // the line held in the file, not this name.
  EXPECT_EQ(QFileInfo(entree).fileName(), QStringLiteral("POSTE-1-%1.txt").arg(QCoreApplication::applicationPid()));
  EXPECT_TRUE(QFileInfo::exists(entree));
  EXPECT_EQ(PresenceBase::Entrees(fichierBase), QStringList{QStringLiteral("POSTE-1 jdupont")});
  FermerConnexion();
  EXPECT_FALSE(QFileInfo::exists(entree));
  EXPECT_TRUE(PresenceBase::Entrees(fichierBase).isEmpty());
  // Opened again after a procedure closed it: listed again.
  ASSERT_TRUE(OuvrirBase());
  EXPECT_EQ(PresenceBase::Entrees(fichierBase), QStringList{QStringLiteral("POSTE-1 jdupont")});
}

TEST_F(PresenceBaseTest, DeuxAutresProcessusSontListesPuisPartentAvecLeurEntree) {
  ASSERT_TRUE(OuvrirBase());
  EcrivainsSimultanes postes;
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_poste");
  // Each helper process receives the database folder, a workstation, a user and the way it must
  // end.
  ASSERT_TRUE(postes.Demarrer(outil, {{Principale::Chemin, QStringLiteral("ACCUEIL"), QStringLiteral("mlefevre"),
                                       QStringLiteral("fermer")},
                                      {Principale::Chemin, QStringLiteral("COMPTA"), QStringLiteral("zoé"),
                                       QStringLiteral("sortir")}}));
  // The list comes out in alphabetical order, not in order of arrival: this process opened first
  // and is expected last.
  EXPECT_EQ(PresenceBase::Entrees(fichierBase),
            (QStringList{QStringLiteral("ACCUEIL mlefevre"), QStringLiteral("COMPTA zoé"),
                         QStringLiteral("POSTE-1 jdupont")}));
  // One closes its connection, the other ends without closing it.
  ASSERT_TRUE(postes.LacherEtAttendre());
  EXPECT_EQ(PresenceBase::Entrees(fichierBase), QStringList{QStringLiteral("POSTE-1 jdupont")});
  // The files are counted on disk as well, because a list that merely hid the ended processes
  // would pass the check above.
  EXPECT_EQ(QDir(PresenceBase::Dossier(fichierBase)).entryList(QDir::Files).size(), 1);
}

// The ages bracket the three minutes, 180 s: 170 leaves ten seconds for a slow run and must be
// kept, 240 is past the limit and must go.
TEST_F(PresenceBaseTest, UneEntreeQuePersonneNeToucheDepuisTroisMinutesDisparait) {
  const struct {
    const char* nom;
    int age;
    bool gardee;
  } cas[] = {
      {"A-1.txt", 0, true},
      {"B-2.txt", 170, true},
      {"C-3.txt", 240, false},
      {"D-4.txt", 3600, false},
  };
  for (const auto& c : cas) EntreeEtrangere(QString::fromLatin1(c.nom), QStringLiteral("P U"), c.age);
  // Entrees prunes while it lists, so this call has to come before the checks on the files. The
  // database is not opened here, so no entry of this process adds to the two.
  EXPECT_EQ(PresenceBase::Entrees(fichierBase).size(), 2);
  for (const auto& c : cas)
    EXPECT_EQ(QFileInfo::exists(PresenceBase::Dossier(fichierBase) + u'/' + QString::fromLatin1(c.nom)), c.gardee)
        << c.nom;
}

TEST_F(PresenceBaseTest, LeBattementRajeunitLEntreeEtLaRefaitSiElleAEteRetiree) {
  ASSERT_TRUE(OuvrirBase());
  const QString entree = PresenceBase::FichierEntree(fichierBase);
  {
    // The block closes the file before the heartbeat runs. ReadWrite keeps the content, where
    // WriteOnly alone would truncate it.
    QFile fichier(entree);
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichier.setFileTime(QDateTime::currentDateTime().addSecs(-150), QFileDevice::FileModificationTime));
  }
  PresenceBase::Battre();
  // The entry was 150 s old, so an age under 10 s can only come from the heartbeat.
  EXPECT_LT(QFileInfo(entree).lastModified().secsTo(QDateTime::currentDateTime()), 10);
  // Another instance pruned it while this one was stalled.
  ASSERT_TRUE(QFile::remove(entree));
  PresenceBase::Battre();
  EXPECT_EQ(PresenceBase::Entrees(fichierBase), QStringList{QStringLiteral("POSTE-1 jdupont")});
}

TEST_F(PresenceBaseTest, LesFichiersDeSQLiteNeSontJamaisTouches) {
  // The last name, Brennix.ldb, differs from the entries' folder Brennix.ldb.d only by its ending.
  const QStringList annexes{fichierBase + QStringLiteral("-journal"), fichierBase + QStringLiteral("-wal"),
                            fichierBase + QStringLiteral("-shm"), Principale::Chemin + QStringLiteral("/Brennix.ldb")};
  // Two days is far beyond the pruning age, so a clean-up going by age alone would take these
  // files.
  const QDateTime ancien = QDateTime::currentDateTime().addDays(-2);
  for (const QString& annexe : annexes) {
    QFile fichier(annexe);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("ne pas toucher");
    fichier.flush();
    ASSERT_TRUE(fichier.setFileTime(ancien, QFileDevice::FileModificationTime));
  }
  // A file of the entries' folder that is not an entry is left too.
  const QString autre = EntreeEtrangere(QStringLiteral("notes.log"), QStringLiteral("x"), 3600);
  // The whole cycle runs through PresenceBase without opening the database, since SQLite itself
  // may act on a journal or WAL file it finds beside it.
  PresenceBase::Inscrire(fichierBase);
  PresenceBase::Entrees(fichierBase);
  PresenceBase::Retirer();
  for (const QString& annexe : annexes) {
    QFile fichier(annexe);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << qPrintable(annexe);
    EXPECT_EQ(fichier.readAll(), QByteArray("ne pas toucher"));
    // The time is compared as well as the content, so rewriting the same bytes would also be
    // noticed.
    EXPECT_EQ(QFileInfo(annexe).lastModified(), ancien) << qPrintable(annexe);
  }
  EXPECT_TRUE(QFileInfo::exists(autre));
}

TEST_F(PresenceBaseTest, UnNomDePosteNeSortPasDuDossier) {
  // The workstation name goes into the entry's file name, and this one carries both separators and
  // parent steps.
  qputenv("COMPUTERNAME", "../../PC/ext");
  const QString entree = PresenceBase::FichierEntree(fichierBase);
  EXPECT_EQ(QFileInfo(entree).absolutePath(), PresenceBase::Dossier(fichierBase));
  ASSERT_TRUE(PresenceBase::Inscrire(fichierBase));
  // Only the file name is adapted; the line inside keeps the workstation name as given.
  EXPECT_EQ(PresenceBase::Entrees(fichierBase), QStringList{QStringLiteral("../../PC/ext jdupont")});
}

TEST_F(PresenceBaseTest, UnDossierDEntreesImpossibleLaisseLaBaseOuverteSansEntree) {
  // The entries' folder cannot be made (a file holds its name, as a share
  // refusing writes would refuse it): the database opens all the same.
  QFile bouchon(PresenceBase::Dossier(fichierBase));
  // With a plain file under that name, the folder cannot be created.
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  EXPECT_FALSE(PresenceBase::Inscrire(fichierBase));
  EXPECT_TRUE(PresenceBase::FichierInscrit().isEmpty());
  ASSERT_TRUE(OuvrirBase());
  // An insert shows that the connection really works, not just that opening returned something.
  EXPECT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('Lambert')")));
  EXPECT_TRUE(PresenceBase::Entrees(fichierBase).isEmpty());
}

}  // namespace
