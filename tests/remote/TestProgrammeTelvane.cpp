// The telvane program itself: it starts offscreen, records itself as a
// running program titled "Telvane", and ends when told to.

#include "EnvironnementTest.h"
#include "platform/RegistreProcessus.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class ProgrammeTelvane : public EnvironnementTest {};

bool Inscrit(qint64 pid) {
  for (const RegistreProcessus::Entree& entree : RegistreProcessus::Entrees()) {
    if (entree.pid == pid && entree.titre == QStringLiteral("Telvane")) return true;
  }
  return false;
}

TEST_F(ProgrammeTelvane, DemarreSInscritPuisSArreteQuandOnLeLuiDemande) {
  QProcess telvane;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  telvane.setProcessEnvironment(environnement);
  telvane.start(QStringLiteral(BRENNIX_PROGRAMME_TELVANE), {});
  ASSERT_TRUE(telvane.waitForStarted(10000));
  const qint64 pid = telvane.processId();

  QElapsedTimer attente;
  attente.start();
  while (!Inscrit(pid) && attente.elapsed() < 20000 && telvane.state() == QProcess::Running) QThread::msleep(50);
  ASSERT_TRUE(Inscrit(pid)) << telvane.readAllStandardError().constData();
  EXPECT_EQ(telvane.state(), QProcess::Running);

  telvane.terminate();
  ASSERT_TRUE(telvane.waitForFinished(10000));
  EXPECT_FALSE(Inscrit(pid));
}

}  // namespace
