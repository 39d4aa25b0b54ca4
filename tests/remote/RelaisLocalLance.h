#pragma once
// The relay stand-in (tests/remote/relais_local.py) started for one test on
// 127.0.0.1: its address once it has said its port, stopped by its own pid
// with the test.

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

class RelaisLocalLance {
 public:
  ~RelaisLocalLance() { Arreter(); }

  // Starts the relay (or another script of tests/remote that says its port
  // the same way, as the hostile relay) and waits for the line giving its port.
  ::testing::AssertionResult Demarrer(const QString& script = QStringLiteral("relais_local.py")) {
    m_processus.setProgram(QStringLiteral("python3"));
    m_processus.setArguments({QStringLiteral("-u"), QStringLiteral(BRENNIX_DOSSIER_TESTS_REMOTE "/") + script});
    m_processus.start();
    if (!m_processus.waitForStarted(10000)) return ::testing::AssertionFailure() << "le relais local ne démarre pas";
    if (!m_processus.waitForReadyRead(10000))
      return ::testing::AssertionFailure() << "le relais local ne dit pas son port";
    const QByteArray ligne = m_processus.readLine().trimmed();
    if (!ligne.startsWith("PORT ")) return ::testing::AssertionFailure() << ligne.constData();
    m_adresse = QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(ligne.mid(5)));
    return ::testing::AssertionSuccess();
  }
  void Arreter() {
    if (m_processus.state() == QProcess::NotRunning) return;
    m_processus.kill();
    m_processus.waitForFinished(5000);
  }
  // "http://127.0.0.1:<port>/"
  const QString& Adresse() const { return m_adresse; }
  // A GET of one of its pages (a path with its query), waited for.
  QByteArray Obtenir(const QString& chemin) {
    QNetworkReply* reponse = m_reseau.get(QNetworkRequest(QUrl(m_adresse + chemin)));
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    boucle.exec();
    const QByteArray corps = reponse->readAll();
    reponse->deleteLater();
    return corps;
  }

 private:
  QProcess m_processus;
  QString m_adresse;
  QNetworkAccessManager m_reseau;
};
