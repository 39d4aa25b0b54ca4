#pragma once
// The POP3 client of the mail layer. Every request is a task (TachePop3): the
// caller starts it and is told by a signal when it has ended, so that the
// program's window never waits on the network. The real client speaks POP3
// through libcurl, with one easy handle per client living on a worker thread
// of its own: all the requests of one run share its connection (one CAPA,
// one login), and QUIT goes when the session is closed. Mail stays on the
// server: no request deletes anything.
//
// Certificates are always checked (the system's store, or a CA file). The
// session transcript never holds the password: the argument of PASS, the
// AUTH line's initial response and the SASL lines that follow it are
// written "****".

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Courrier {

// How the connection is protected.
enum class ChiffrementPop3 {
  Implicite,      // pop3s://: TLS from the start
  StlsExige,      // pop3:// and STLS; fails when the server does not offer it
  EnClair,        // pop3:// without TLS: only when the settings allow it
};

struct ParametresPop3 {
  QString hote;
  int port = 0;  // 0: no usable port, every request fails
  ChiffrementPop3 chiffrement = ChiffrementPop3::StlsExige;
  QString utilisateur;
  QString motDePasse;
  // "AUTH=LOGIN" and the like; empty: libcurl's choice (SASL when offered,
  // else USER/PASS).
  QString optionsLogin;
  // CA certificates in PEM; empty: the system's store.
  QString fichierAutorites;
  int delaiConnexionMs = 30000;
  int delaiReponseS = 60;     // each reply of the server, QUIT's included
  int delaiLenteurS = 60;     // a transfer below one byte a second for so long fails
  int delaiSondeMs = 5000;    // the connection check
};

// The protection the settings ask for: TLS on means TLS from the start on
// the ports of portsImplicites (995, the POP3S port), STLS required on any
// other. TLS off still requires STLS, unless clear text is explicitly
// allowed: a fallback to clear text when STLS is missing could be forced by
// anyone on the way.
ChiffrementPop3 ChiffrementPour(bool tls, int port, const QSet<int>& portsImplicites, bool clairAutorise = false);

struct ResultatPop3 {
  bool ok = false;
  int codeCurl = 0;
  QString erreur;
  // Message count, size of a message, or 1/0 for the connection check; -1
  // when the server gave none.
  qint64 nombre = -1;
  // The unique identifiers, the oldest message first.
  QStringList identifiants;
  // A header block or a whole message, dot-unstuffed, CR LF kept.
  QByteArray donnees;
  // The identifier the header or message was asked for.
  QString uidl;
};

// One request. Its state answers what the caller polls: live while queued
// or running, a percent done, a status of 7 once completed.
class TachePop3 : public QObject {
  Q_OBJECT

 public:
  static constexpr int StatutTermine = 7;
  static constexpr int StatutEchec = 6;

  using Travail = std::function<ResultatPop3(const std::function<void(int)>& avancement)>;
  // executer runs travail where the client's connection lives and hands its
  // result back; nullptr for a task that is already decided (Preparee).
  TachePop3(Travail travail, std::function<bool(TachePop3*)> executer, QObject* parent = nullptr);

  // A task whose result is known beforehand (a stand-in client); demarrable
  // false makes Demarrer refuse, statut other than 7 makes it end unfinished.
  static TachePop3* Preparee(const ResultatPop3& resultat, int statut = StatutTermine, bool demarrable = true,
                             QObject* parent = nullptr);

  // true when the task was queued. Finie comes afterwards, never from
  // within this call.
  bool Demarrer();
  bool Vivante() const { return m_vivante; }
  // Started and ended: Finie has already come.
  bool EstFinie() const { return m_demarree && !m_vivante; }
  int Pourcentage() const { return m_pourcentage; }
  int Statut() const { return m_statut; }
  const ResultatPop3& Resultat() const { return m_resultat; }

  // Called on the task's thread by whoever ran the work.
  void Achever(const ResultatPop3& resultat, int statut);
  void Avancer(int pourcentage);
  // The work, for the client that runs it.
  const Travail& Tache() const { return m_travail; }

 Q_SIGNALS:
  void Progression(int pourcentage);
  void Finie();

 private:
  Travail m_travail;
  std::function<bool(TachePop3*)> m_executer;
  bool m_vivante = false;
  bool m_demarree = false;
  int m_pourcentage = 0;
  int m_statut = 0;
  ResultatPop3 m_resultat;
  bool m_demarrable = true;
  bool m_preparee = false;
};

// The operations mail retrieval asks of a POP3 client. Each returns a new
// task owned by the client (nullptr when it cannot be queued); the caller
// deletes it once finished, or leaves it to the client.
class ClientPop3 : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~ClientPop3() override = default;

  virtual void Configurer(const ParametresPop3& parametres) = 0;
  // nombre 1 when a POP3 server greets at the host and port (TLS first when
  // implicit), 0 otherwise; no login.
  virtual TachePop3* VerifierConnexion() = 0;
  // Greeting, CAPA, STLS when asked, login.
  virtual TachePop3* OuvrirSession() = 0;
  // STAT: the number of messages in nombre.
  virtual TachePop3* NombreMessages() = 0;
  // UIDL: the identifiers, the oldest message first.
  virtual TachePop3* ListerIdentifiants() = 0;
  // TOP n 0 of the message with that identifier (known from the last list).
  virtual TachePop3* Entete(const QString& uidl) = 0;
  // LIST n: its size in bytes in nombre, -1 when none.
  virtual TachePop3* Taille(const QString& uidl) = 0;
  // RETR n.
  virtual TachePop3* Message(const QString& uidl) = 0;
  // LIST n, then RETR n only when the size came and is below tailleMax:
  // nombre the size (-1 when none), donnees the message (empty when not
  // fetched). One task, so that the download follows the size without a
  // return to the caller.
  virtual TachePop3* TailleEtMessage(const QString& uidl, qint64 tailleMax) = 0;
  // QUIT and the end of the connection; its result says nothing.
  virtual TachePop3* FermerSession() = 0;
  // The commands and status lines of the session so far, masked.
  virtual QString Transcription() const = 0;
};

// The libcurl client.
std::unique_ptr<ClientPop3> CreerClientPop3();

// Why a request failed, in French, for the error log and the trace: the
// server's certificate not trusted (for that host), the login refused, the
// server unreachable, the time limit, TLS that could not be set up; else the
// text libcurl gave. The user's message stays the retrieval's own.
QString RaisonEchec(const ResultatPop3& resultat, const QString& hote, int port);
// Whether a libcurl code says the server's certificate was not trusted (or
// the CA file meant to check it could not be used), POP3 and SMTP alike.
bool EstEchecCertificat(int codeCurl);
// The sentence said for such a failure: "Le certificat du serveur n'est pas
// reconnu : " with its cause, the engine's own text in brackets.
QString TexteEchecCertificat(int codeCurl, const QString& detail);

// The transcript of one exchange, masked as it is written: PASS's argument,
// the rest of an AUTH line after its mechanism, and every line the client
// sends after AUTH until the server's +OK or -ERR.
class TranscriptionPop3 {
 public:
  void Envoye(const QByteArray& lignes);
  void Recu(const QByteArray& lignes);
  const QString& Texte() const { return m_texte; }

 private:
  QString m_texte;
  bool m_dansAuth = false;
};

}  // namespace Courrier
