#pragma once
// The FTP peer of the tests on 127.0.0.1, one account: pairs/pair_ftp.py,
// whose folder is also served over HTTP (the image host's public address),
// or in its TLS mode pairs/pair_ftps.py, which demands FTPS, with a
// certificate made in the test's folder. Stopped by its owner (its own
// process only).

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>

class PairFtp {
 public:
  PairFtp(const QString& dossier, bool tls) : m_dossier(dossier) {
    QDir().mkpath(Racine());
    QStringList arguments{tls ? QStringLiteral(BRENNIX_PAIRS_FTP "/pair_ftps.py") : QStringLiteral(BRENNIX_PAIRS_FTP "/pair_ftp.py"),
                          QStringLiteral("--dossier"), Racine(),
                          QStringLiteral("--utilisateur"), Utilisateur(), QStringLiteral("--mot-de-passe"), MotDePasse()};
    if (tls) {
      if (!FaireCertificat()) return;
      arguments << QStringLiteral("--cert") << Certificat() << QStringLiteral("--cle") << m_dossier + QStringLiteral("/cle.pem");
    }
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processus.start(QStringLiteral("/usr/bin/python3"), arguments);
    QByteArray sortie;
    while (!sortie.contains('\n') && m_processus.waitForReadyRead(15000)) sortie += m_processus.readAllStandardOutput();
    const QList<QByteArray> mots = sortie.trimmed().split(' ');
    if (mots.size() >= 2 && mots[0] == "PRET") {
      m_portFtp = mots[1].toInt();
      m_portHttp = mots.size() > 2 ? mots[2].toInt() : 0;
    } else {
      m_erreur = QStringLiteral("le pair FTP n'a pas démarré : ") + QString::fromLocal8Bit(sortie);
    }
  }
  ~PairFtp() {
    if (m_processus.state() == QProcess::NotRunning) return;
    m_processus.terminate();
    if (!m_processus.waitForFinished(3000)) {
      m_processus.kill();
      m_processus.waitForFinished(3000);
    }
  }
  PairFtp(const PairFtp&) = delete;
  PairFtp& operator=(const PairFtp&) = delete;

  bool Pret() const { return m_portFtp > 0; }
  QString Erreur() const { return m_erreur; }
  QString Hote() const { return QStringLiteral("127.0.0.1:%1").arg(m_portFtp); }
  // In TLS mode nothing serves the folder: an address of the same form.
  QString AdressePublique() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_portHttp > 0 ? m_portHttp : 80); }
  // The account's folder: what was uploaded lands here.
  QString Racine() const { return m_dossier + QStringLiteral("/compte"); }
  QString Certificat() const { return m_dossier + QStringLiteral("/cert.pem"); }
  static QString Utilisateur() { return QStringLiteral("images@exemple.fr"); }
  static QString MotDePasse() { return QStringLiteral("ab123456"); }

 private:
  bool FaireCertificat() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), m_dossier + QStringLiteral("/cle.pem"),
                   QStringLiteral("-out"), Certificat(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
      m_erreur = QStringLiteral("openssl : ") + QString::fromLocal8Bit(openssl.readAllStandardError());
      return false;
    }
    return true;
  }

  QString m_dossier;
  QProcess m_processus;
  int m_portFtp = 0;
  int m_portHttp = 0;
  QString m_erreur;
};
