#pragma once
// The POP3 peer of the tests: dovecot with its own configuration, user,
// certificate and mailbox in a temporary folder of its own, listening on
// 127.0.0.1 on two free ports (clear text with STLS, and TLS from the
// start); stopped by its owner (its own process only). Mail is delivered and
// expunged with doveadm on that configuration; its log tells how many TOP
// and RETR each session sent.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PairPop3 {
 public:
  static constexpr char kUtilisateur[] = "jdupont@example.test";
  static constexpr char kMotDePasse[] = "s3cret";

  PairPop3();
  ~PairPop3();
  PairPop3(const PairPop3&) = delete;
  PairPop3& operator=(const PairPop3&) = delete;

  bool Pret() const { return m_pret; }
  QString Erreur() const { return m_erreur; }
  int Port() const { return m_port; }        // clear text, STLS offered
  int PortTls() const { return m_portTls; }  // TLS from the start
  QString Certificat() const { return m_dossier.path() + QStringLiteral("/cert.pem"); }

  // Delivers one message at the end of the mailbox (its uid is one more
  // than the last).
  bool Livrer(const QByteArray& message);
  // Removes the message of that uid (1 for the first delivered).
  bool Expunger(int uid);
  // The POP3 identifier dovecot gives the message of that uid.
  QString Uidl(int uid);

  // Sums over the sessions that ended since the last Marquer: TOP and RETR
  // commands, logins. Waits until `sessions` sessions have ended (2 s at
  // most), since dovecot logs a session once it has gone.
  struct Bilan {
    int sessions = 0;
    int top = 0;
    int retr = 0;
    int logins = 0;
  };
  Bilan Compter(int sessions = 1) const;
  void Marquer();
  QString Journal() const;

 private:
  void Demarrer(const QByteArray& marque);
  void Arreter();
  bool Doveadm(const QStringList& arguments, const QByteArray& entree = QByteArray(), QByteArray* sortie = nullptr);

  QTemporaryDir m_dossier;
  QProcess m_processus;
  int m_port = 0;
  int m_portTls = 0;
  bool m_pret = false;
  QString m_erreur;
  qint64 m_marque = 0;
};

// A message as the tests deliver it: From, To, Subject, Date (days before
// now), Message-ID, and a plain body of at least `taille` bytes.
QByteArray CourrielPop3(const QString& sujet, int joursAvant = 0, int taille = 300);
