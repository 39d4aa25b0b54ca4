#pragma once
// One run of the POP3 retrieval (LireMails of the mail worker): connect,
// count, list the identifiers, find the newest one read before, fetch and
// hand over every newer message to the message store, keep the identifiers
// for the next run, close. The run is a chain of client tasks: each step
// starts a task and goes on when the task says it has ended, so the
// program's window never waits on the network. Retries stay bounded at 49
// attempts.

#include "mail/StockageReleve.h"
#include "platform/courrier/ClientPop3.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Values of the retrieval that the settings store does not hold: the CA file
// that checks the server's certificate (a site with its own CA, the tests'
// peers), the ports where TLS starts at once, the time limits, and which
// client speaks to the server (the libcurl one unless a test says).
struct ReglagesReception {
  QString fichierAutorites;
  QSet<int> portsTlsImplicite{995};
  // "AUTH=LOGIN" and the like; empty: the client's choice.
  QString optionsLogin;
  int delaiConnexionMs = 30000;
  int delaiReponseS = 60;
  int delaiLenteurS = 60;
  int delaiSondeMs = 5000;
  std::function<std::unique_ptr<Courrier::ClientPop3>()> fabrique;

  static ReglagesReception& Courants();
};

// The domain of the public provider whose POP3 logins take "recent:" (that
// prefix makes it serve the last 30 days again whatever another client read).
inline constexpr char kDomaineRecent[] = "gmail.com";

class ReleveurPop3 : public QObject {
  Q_OBJECT

 public:
  // The worker's fields the run reads and writes: the host and port of the
  // run (the tunnel rule replaces them) and the size of the message being
  // handed over.
  ReleveurPop3(QString& pop3, QString& portPop, qint32& tailleMessage, QObject* parent = nullptr);
  ~ReleveurPop3() override;

  // Starts the run; Fin comes when it has ended (at once when the install
  // folder holds NoEmails.txt or another run holds the account).
  void Demarrer();
  bool EstTermine() const { return m_termine; }
  // Returns once the store's thread has served every message handed to it
  // so far (a batch not yet due keeps waiting).
  void AttendreStockage();

  // Messages above this size are never downloaded.
  static constexpr qint64 kTailleMax = 25000000;
  static constexpr int kEssais = 49;
  // A batch of messages is written when it holds this many messages or
  // bytes, or has waited this long, and at the end of the run.
  static constexpr int kMessagesParLot = StockageReleve::kMessagesParLot;
  static constexpr qint64 kOctetsParLot = StockageReleve::kOctetsParLot;
  static constexpr qint64 kDureeLotMs = StockageReleve::kDureeLotMs;
  // How many messages are asked ahead of the one being handed over: enough
  // that a late turn of the window's events does not leave the connection
  // idle (at most this many times the size limit held in memory).
  static constexpr int kMessagesEnAvance = 4;
  // The downloads wait while the store has this many bytes still to read.
  static constexpr qint64 kOctetsEnAttenteMax = 2 * kOctetsParLot;

 Q_SIGNALS:
  // Each status text, as the bottom bar is given it (interactive only).
  void Info(const QString& texte);
  // A message of the loop at position is about to be stored (step d).
  void AvantMessage(int position);
  void Fin();

 private:
  enum class Issue { FinImmediate, Cloture, Silencieuse };
  struct LigneTaches {
    const char* nonCree;
    const char* nonDemarree;
    const char* nonTerminee;
    Issue issue;
  };

  void Lancer(Courrier::TachePop3* tache, const LigneTaches& ligne, std::function<void(const Courrier::ResultatPop3&)> suite,
              std::function<void()> demarree = nullptr);
  void NoterRaison(const QString& etape, const Courrier::ResultatPop3& resultat);
  void Echouer(const char* texte, Issue issue);
  void DemanderNombre(Courrier::TachePop3* tache, std::function<void(qint64)> reponse);
  void Suivre(Courrier::TachePop3* tache, std::function<void()> fin);
  void Precharger();
  Courrier::TachePop3* Avance() const;
  void Abandonner(qsizetype fin = std::numeric_limits<qsizetype>::max());
  void RecevoirTaille(qint64 taille);
  void RecevoirMessage(const Courrier::ResultatPop3& resultat);

  bool ChoisirServeur();
  void ApresServeur();
  void OuvrirSession();
  void CompterMessages();
  void ListerIdentifiants();
  void ChoisirDepart();
  void TraiterPosition();
  void DemanderEntete();
  void DemanderTaille();
  void Stocker();
  void DemanderMessage();
  void Remettre(const Courrier::ResultatPop3& resultat);
  void FinirStockage(qsizetype fin, std::function<void()> suite);
  void Suivante();
  void Poursuivre();
  void FinDeBoucle();
  void Cloturer();
  void FermerSession();
  void Terminer();

  void Afficher(const QString& texte);
  void Signaler(const QString& texte);
  QString Compteur() const;
  QString Identifiant() const { return m_identifiants.at(m_position); }

  QString& m_pop3;
  QString& m_portPop;
  qint32& m_tailleMessage;

  std::unique_ptr<Courrier::ClientPop3> m_client;
  Courrier::ParametresPop3 m_parametres;
  std::unique_ptr<QLockFile> m_verrou;
  QString m_login;
  QString m_motDePasse;
  QString m_cle;
  bool m_interactif = true;
  bool m_termine = false;

  qint64 m_nombre = -1;
  int m_essais = 0;
  QStringList m_identifiants;
  qsizetype m_depart = 0;
  qsizetype m_position = 0;
  qsizetype m_aTraiter = 0;
  int m_compteur = 0;
  bool m_trouve = false;
  QDateTime m_limiteAge;
  int m_dernierPourcentage = 0;
  // The sizes and the downloads of the next positions, asked while the
  // window's thread hands over the current message; read by steps c and f
  // when they come. By position.
  struct TacheAvance {
    qsizetype position = -1;
    Courrier::TachePop3* tache = nullptr;
  };
  std::deque<TacheAvance> m_avances;
  bool m_cloture = false;
  // The store of the run, from the first message on; the next position
  // waits while it holds too many bytes to read.
  std::unique_ptr<StockageReleve> m_stockage;
  bool m_attendStockage = false;
};
