#pragma once
// The SMTP peer of the tests: the aiosmtpd script of pairs/, started on
// 127.0.0.1 and a free port in a folder of the test, with a certificate made
// there for its TLS modes; stopped by its owner (its own process only). The
// messages it received are read back through pairs/lire_eml.py.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

class PairSmtp {
 public:
  enum class Mode { Clair, StartTls, Smtps, Muet };

  // auth: "user:password" to offer AUTH; empty for none. port 0: a free one.
  // domaineRefuse: a domain whose recipients are answered 550.
  PairSmtp(Mode mode, const QString& dossier, const QString& auth = QString(), int port = 0,
           const QString& domaineRefuse = QString());
  ~PairSmtp();
  PairSmtp(const PairSmtp&) = delete;
  PairSmtp& operator=(const PairSmtp&) = delete;

  // True once the peer listens; the reason otherwise.
  bool Pret() const { return m_port > 0; }
  QString Erreur() const { return m_erreur; }
  int Port() const { return m_port; }
  QString PortTexte() const { return QString::number(m_port); }
  // The CA file that checks its certificate (made for localhost and 127.0.0.1).
  QString Certificat() const { return m_dossier + QStringLiteral("/cert.pem"); }

  // One object per message received: mail_from, rcpt_tos, tls, auth, fichier.
  QList<QJsonObject> Enveloppes() const;
  // The message n (from 0) as lire_eml.py reads it.
  QJsonObject Message(int n) const;
  QByteArray Brut(int n) const;

  static QJsonObject LireEml(const QString& fichier);
  static QString Python() { return QStringLiteral("/usr/bin/python3"); }
  static QString Script(const char* nom);

 private:
  bool FaireCertificat();

  QString m_dossier;
  QProcess m_processus;
  int m_port = 0;
  QString m_erreur;
};
