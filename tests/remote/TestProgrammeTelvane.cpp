// The telvane program itself: it starts offscreen on the workstation's
// database, records itself as a running program titled "Telvane", and ends
// when told to; without a database it ends by itself.

#include "TelvaneTest.h"
#include "platform/RegistreProcessus.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class ProgrammeTelvane : public TelvaneTest {
 protected:
  void Lancer(QProcess& telvane) {
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    telvane.setProcessEnvironment(environnement);
    telvane.start(QStringLiteral(BRENNIX_PROGRAMME_TELVANE), {});
    ASSERT_TRUE(telvane.waitForStarted(10000));
  }
};

bool Inscrit(qint64 pid) {
  for (const RegistreProcessus::Entree& entree : RegistreProcessus::Entrees()) {
    if (entree.pid == pid && entree.titre == QStringLiteral("Telvane")) return true;
  }
  return false;
}

TEST_F(ProgrammeTelvane, DemarreSInscritPuisSArreteQuandOnLeLuiDemande) {
  ProduitLocal();
  QProcess telvane;
  Lancer(telvane);
  const qint64 pid = telvane.processId();
  QElapsedTimer attente;
  attente.start();
  while (!Inscrit(pid) && attente.elapsed() < 20000 && telvane.state() == QProcess::Running) QThread::msleep(50);
  ASSERT_TRUE(Inscrit(pid)) << telvane.readAllStandardError().constData();
  // Still serving its window a moment later: it found its database.
  QThread::msleep(500);
  EXPECT_EQ(telvane.state(), QProcess::Running) << telvane.readAllStandardError().constData();
  // SIGTERM: it leaves as its "Fermer" does, not killed.
  telvane.terminate();
  ASSERT_TRUE(telvane.waitForFinished(10000));
  EXPECT_EQ(telvane.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(telvane.exitCode(), 0);
  EXPECT_FALSE(Inscrit(pid));
}

TEST_F(ProgrammeTelvane, SansBaseIlSeTermineSeul) {
  Dossier(QStringLiteral("appdata/Brennix"));
  QProcess telvane;
  Lancer(telvane);
  ASSERT_TRUE(telvane.waitForFinished(20000)) << "telvane ne s'arrête pas sans base";
  EXPECT_EQ(telvane.exitStatus(), QProcess::NormalExit);
}

// A signal while a start-up message waits for its answer (no product
// folder: "the path cannot be reached") ends the program too, at once, and
// it does not spin on the signal.
TEST_F(ProgrammeTelvane, UnSignalPendantUnMessageDuDemarrageLeTermine) {
  QProcess telvane;
  Lancer(telvane);
  const qint64 pid = telvane.processId();
  QElapsedTimer attente;
  attente.start();
  while (!Inscrit(pid) && attente.elapsed() < 20000 && telvane.state() == QProcess::Running) QThread::msleep(50);
  ASSERT_TRUE(Inscrit(pid)) << telvane.readAllStandardError().constData();
  QThread::msleep(500);
  ASSERT_EQ(telvane.state(), QProcess::Running) << "le message du démarrage n'attend pas sa réponse";
  telvane.terminate();
  ASSERT_TRUE(telvane.waitForFinished(10000)) << "telvane ne s'arrête pas pendant son message";
  EXPECT_EQ(telvane.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(telvane.exitCode(), 0);
  EXPECT_FALSE(Inscrit(pid));
}

}  // namespace

