#pragma once
// The SMTP client of the mail layer, over libcurl. Every exchange with a
// server runs as a task in a worker thread, which says when it has ended
// with a signal; the program's window keeps running meanwhile. Certificates
// are always checked (the system's store, or a CA file named by the
// settings); no exchange waits without a time limit.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;

namespace Courrier {

class PorteEnvoi;

// How the connection is protected, from the TLS box and the port.
enum class Chiffrement {
  Implicite,         // smtps://: TLS from the start
  StartTlsExige,     // smtp:// and STARTTLS, the send fails when not offered
  StartTlsSiOffert,  // smtp://, STARTTLS when the server offers it
};

struct ParametresSmtp {
  QString hote;
  QString port;  // as typed; a text that is no port number fails at once
  bool useSsl = false;
  bool authentifier = false;
  QString utilisateur;
  QString motDePasse;
  // CA certificates in PEM; empty: the system's store.
  QString fichierAutorites;
  int delaiConnexionMs = 30000;
  int delaiReponseS = 60;     // each reply of the server
  int delaiLenteurS = 60;     // upload below one byte a second for that long
};

// The TLS box means TLS from the start, except on the submission ports 25
// and 587, where only STARTTLS can work.
Chiffrement ChiffrementPour(bool useSsl, int port);
// The port number, 0 when the text is none (1 to 65535).
int PortValide(const QString& texte);

struct ResultatSmtp {
  bool ok = false;
  int codeCurl = 0;
  QString texteErreur;    // the error buffer, else libcurl's text for the code
  QString transcription;  // the exchange, credentials masked
  bool echecConnexion = false;  // the failure came before MAIL FROM
  bool authOfferte = false;     // the EHLO reply named AUTH
  bool authAcceptee = false;    // a 235 reply came
  bool authEnClair = false;     // credentials went without TLS
};

class TacheEnvoi : public QObject {
  Q_OBJECT

 public:
  enum class Genre { Connexion, Login, Envoi };

  // Greeting, EHLO and TLS, no credentials.
  static TacheEnvoi* Connexion(const ParametresSmtp& parametres, QObject* parent = nullptr);
  // The same with the credentials; succeeds only when the server offered
  // AUTH and accepted it (libcurl alone would end without AUTH when none is
  // offered).
  static TacheEnvoi* Login(const ParametresSmtp& parametres, QObject* parent = nullptr);
  // The whole transaction: MAIL FROM, RCPT TO for each address, DATA read
  // from the file (CRLF line ends), QUIT.
  static TacheEnvoi* Envoi(const ParametresSmtp& parametres, const QString& expediteur,
                             const QStringList& destinataires, const QString& fichier, QObject* parent = nullptr);
  // The same with the message's bytes in hand (CRLF line ends).
  static TacheEnvoi* Envoi(const ParametresSmtp& parametres, const QString& expediteur,
                           const QStringList& destinataires, const QByteArray& octets, QObject* parent = nullptr);
  ~TacheEnvoi() override;

  // The end of the message waits at the task's gate: the send delivers only
  // when it opens with true. Called before Demarrer.
  PorteEnvoi& RetenirLaFin();
  void Demarrer();
  // Starts the task when needed and blocks the calling thread until it has
  // ended: for work outside the window's thread only.
  const ResultatSmtp& AttendreHorsFenetre();
  // Asks the running exchange to stop; it ends with a failure (a message
  // held at its gate is dropped).
  void Annuler();
  bool EnCours() const { return m_fil != nullptr && !m_terminee; }
  bool Terminee() const { return m_terminee; }
  // The server's last answer has come (the connection may still be ending).
  bool ResultatConnu() const { return m_resultatConnu; }
  // Complete once ResultatConnu.
  const ResultatSmtp& Resultat() const { return m_resultat; }

 Q_SIGNALS:
  void ResultatPret();
  void Finie();

 private:
  TacheEnvoi(Genre genre, const ParametresSmtp& parametres, QObject* parent);
  void Travailler();
  // On the worker: the result is final, the window's thread is told.
  void Annoncer(ResultatSmtp resultat);
  void MarquerConnu();

  Genre m_genre;
  ParametresSmtp m_parametres;
  QString m_expediteur;
  QStringList m_destinataires;
  QString m_fichier;
  QByteArray m_octets;
  bool m_enMemoire = false;
  std::unique_ptr<PorteEnvoi> m_porte;
  QThread* m_fil = nullptr;
  bool m_terminee = false;
  bool m_resultatConnu = false;
  std::atomic<bool> m_annule{false};
  ResultatSmtp m_resultat;
};

// Starts the task and returns its result once it has ended, running the
// program's events meanwhile (a local event loop, not a busy poll).
ResultatSmtp Executer(TacheEnvoi& tache);

// Starts the task and returns its result as soon as the server's last answer
// has come, running the program's events meanwhile; the connection may still
// be ending in the worker.
ResultatSmtp AttendreResultat(TacheEnvoi& tache);
// Lets a task end its connection alone: deleted once its worker has ended
// (at the latest with the application, which waits for it then).
void LaisserFinir(std::unique_ptr<TacheEnvoi> tache);

// The two checks of the settings, run to their end as above.
ResultatSmtp VerifierConnexion(const ParametresSmtp& parametres);
ResultatSmtp VerifierLogin(const ParametresSmtp& parametres);

}  // namespace Courrier
