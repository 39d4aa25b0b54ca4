#pragma once
// The tests' proxy in front of radicale (proxy_dav.py): it forwards every
// request and, for the verbs its rules name, holds the answer back, answers
// an error of its own, cuts the connection or spoils the body. Started by
// the test on a free port, stopped by its owner (its own process only).

#include <QProcess>
#include <QStringList>
#include <QUrl>

class ProxyDav {
 public:
  // Rules as "PUT:retard:3000", "REPORT:statut:500:1", "PUT:coupure".
  ProxyDav(int portServeur, const QStringList& regles) {
    QStringList arguments{QStringLiteral(BRENNIX_PROXY_DAV), QString::number(portServeur)};
    arguments << regles;
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (m_processus.waitForStarted(10000) && m_processus.waitForReadyRead(10000))
      m_port = m_processus.readLine().trimmed().toInt();
  }
  ~ProxyDav() {
    if (m_processus.state() == QProcess::NotRunning) return;
    m_processus.kill();
    m_processus.waitForFinished(3000);
  }
  ProxyDav(const ProxyDav&) = delete;
  ProxyDav& operator=(const ProxyDav&) = delete;

  bool Pret() const { return m_port > 0; }
  // The same address with the proxy's port in place of the server's.
  QUrl Devant(QUrl adresse) const {
    adresse.setPort(m_port);
    return adresse;
  }

 private:
  QProcess m_processus;
  int m_port = 0;
};
