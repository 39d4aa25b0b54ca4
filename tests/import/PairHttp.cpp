/*
 * Runs a local web site in a Python process for the length of a test and reads back what was asked
 * of it. The constructor waits for the script to announce its port, from which the address is
 * built; the request log is read again from disk at each question. A failed start leaves a port of
 * 0 and a message.
 */
#include "PairHttp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

PairHttp::PairHttp(const QString& racine, const QString& journal) : m_journal(journal) {
  m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_processus.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(BRENNIX_PAIR_HTTP), QStringLiteral("--racine"), racine, QStringLiteral("--journal"),
                     journal});
  // The announcement may come in pieces, so output is gathered until a line end. The wait gives up
  // after 15 seconds of silence or when the process ends. "PORT 8123" gives port 8123.
  QByteArray sortie;
  while (!sortie.contains('\n') && m_processus.waitForReadyRead(15000)) sortie += m_processus.readAllStandardOutput();
  const QList<QByteArray> mots = sortie.trimmed().split(' ');
  if (mots.size() == 2 && mots[0] == "PORT") m_port = mots[1].toInt();
  if (m_port <= 0) m_erreur = QStringLiteral("le site local n'a pas démarré : ") + QString::fromLocal8Bit(sortie);
}

PairHttp::~PairHttp() {
  if (m_processus.state() == QProcess::NotRunning) return;
  // A polite stop first, then a forced one after 3 seconds.
  m_processus.terminate();
  if (!m_processus.waitForFinished(3000)) {
    m_processus.kill();
    m_processus.waitForFinished(3000);
  }
}

QString PairHttp::Adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString PairHttp::Pages() { return QStringLiteral(BRENNIX_PAGES_WEB); }

QList<QStringList> PairHttp::Lignes() const {
  QFile fichier(m_journal);
  QList<QStringList> lignes;
  if (!fichier.open(QIODevice::ReadOnly)) return lignes;
  // The icon the web engine asks of every site by itself is not counted.
  for (const QByteArray& ligne : fichier.readAll().split('\n'))
    if (!ligne.isEmpty() && !ligne.startsWith("/favicon.ico")) lignes << QString::fromUtf8(ligne).split(u'\t');
  return lignes;
}

QStringList PairHttp::Chemins() const {
  QStringList chemins;
  for (const QStringList& l : Lignes()) chemins << l.value(0);
  return chemins;
}

QStringList PairHttp::AgentsUtilisateur() const {
  QStringList agents;
  for (const QStringList& l : Lignes()) agents << l.value(1);
  return agents;
}

bool AttendreQue(const std::function<bool()>& condition, int ms) {
  QDeadlineTimer limite(ms);
  while (!condition()) {
    if (limite.hasExpired()) return false;
    // Page loads and timers advance here, on the calling thread.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}
