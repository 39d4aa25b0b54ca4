#pragma once
// Another program or workstation holding a database file (tests/outils/
// VerrouBase.cpp): an exclusive lock, a read lock, or the file held in WAL.
// The lock goes when the object does. Test programs that use it define
// BRENNIX_DOSSIER_OUTILS and depend on outil_verrou.

#include <QProcess>
#include <QString>

class VerrouExterne {
 public:
  explicit VerrouExterne(const QString& fichier, const QString& mode = QString()) {
    QStringList arguments{fichier};
    if (!mode.isEmpty()) arguments << mode;
    m_processus.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_verrou"), arguments);
    m_pret = m_processus.waitForStarted() && m_processus.waitForReadyRead(10000) &&
             m_processus.readAllStandardOutput().startsWith("verrouille");
  }
  ~VerrouExterne() { Liberer(); }
  VerrouExterne(const VerrouExterne&) = delete;
  VerrouExterne& operator=(const VerrouExterne&) = delete;

  bool Pret() const { return m_pret; }
  // Lets the file go and waits for the program to end.
  void Liberer() {
    if (m_processus.state() == QProcess::NotRunning) return;
    m_processus.closeWriteChannel();
    if (!m_processus.waitForFinished(5000)) m_processus.kill();
  }

 private:
  QProcess m_processus;
  bool m_pret = false;
};
