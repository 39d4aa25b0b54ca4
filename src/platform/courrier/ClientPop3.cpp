/*
 * Runs POP3 requests one after another on a worker thread owned by the client, over a libcurl
 * handle that is kept between requests so that they share a connection and login. A request wraps
 * its work in a task; starting the task queues that work on the worker, and the result travels
 * back as a queued call that ends the task on the client's own thread. During a transfer,
 * libcurl's callbacks fill a shared buffer and the masked transcript, the latter under a mutex
 * because the other thread reads it. Requests about one message translate its identifier to a
 * number, so the identifiers must have been listed first. The end of the code turns libcurl codes
 * into French sentences.
 */
#include "platform/courrier/ClientPop3.h"

#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <curl/curl.h>
#include <map>
#include <mutex>

namespace Courrier {

// With 995 as the one implicit port, TLS on gives Implicite for 995 and StlsExige for 110. With
// TLS off the port plays no part: even 995 gives StlsExige, or EnClair when clear text is allowed.
ChiffrementPop3 ChiffrementPour(bool tls, int port, const QSet<int>& portsImplicites, bool clairAutorise) {
  if (!tls) return clairAutorise ? ChiffrementPop3::EnClair : ChiffrementPop3::StlsExige;
  return portsImplicites.contains(port) ? ChiffrementPop3::Implicite : ChiffrementPop3::StlsExige;
}

// ---------------------------------------------------------------- tasks

TachePop3::TachePop3(Travail travail, std::function<bool(TachePop3*)> executer, QObject* parent)
    : QObject(parent), m_travail(std::move(travail)), m_executer(std::move(executer)) {}

// The task gets neither work nor executor; m_preparee makes Demarrer deliver the stored result
// itself. Until then m_statut holds the status to end with.
TachePop3* TachePop3::Preparee(const ResultatPop3& resultat, int statut, bool demarrable, QObject* parent) {
  auto* tache = new TachePop3(nullptr, nullptr, parent);
  tache->m_preparee = true;
  tache->m_resultat = resultat;
  tache->m_statut = statut;
  tache->m_demarrable = demarrable;
  return tache;
}

// A task runs once: a second call answers true without queuing anything, even after the task has
// ended.
bool TachePop3::Demarrer() {
  if (m_demarree) return true;
  if (!m_demarrable) return false;
  m_demarree = true;
  m_vivante = true;
  if (m_preparee) {
    // The final status moves to a local and the field returns to 0, so that a caller polling
    // Statut does not see the task completed before Achever runs.
    const int statut = m_statut;
    m_statut = 0;
    // The zero timer goes through the event loop, so Finie comes after this call has returned.
    // With the task as context object, deleting the task first cancels the delivery.
    QTimer::singleShot(0, this, [this, statut] { Achever(m_resultat, statut); });
    return true;
  }
  if (!m_executer || !m_executer(this)) {
    // Both flags go back so that the task does not look alive or finished; a later call may try
    // again.
    m_demarree = false;
    m_vivante = false;
    return false;
  }
  return true;
}

void TachePop3::Avancer(int pourcentage) {
  // A repeated percentage emits nothing. The field starts at 0, so a first report of 0 is silent
  // too.
  if (pourcentage == m_pourcentage) return;
  m_pourcentage = pourcentage;
  Q_EMIT Progression(pourcentage);
}

void TachePop3::Achever(const ResultatPop3& resultat, int statut) {
  // The result, the status and the end of life are set before the signal, because a directly
  // connected slot reads them at once.
  m_resultat = resultat;
  m_statut = statut;
  m_vivante = false;
  Q_EMIT Finie();
}

// ---------------------------------------------------------------- transcript

namespace {

// Splits a block into lines without their CR LF, dropping empty ones: "+OK\r\nab\r\n" gives "+OK"
// and "ab".
QList<QByteArray> LignesDe(const QByteArray& bloc) {
  QList<QByteArray> lignes;
  for (QByteArray ligne : bloc.split('\n')) {
    while (ligne.endsWith('\r')) ligne.chop(1);
    if (!ligne.isEmpty()) lignes << ligne;
  }
  return lignes;
}

}  // namespace

void TranscriptionPop3::Envoye(const QByteArray& lignes) {
  for (const QByteArray& ligne : LignesDe(lignes)) {
    // The comparison is made in upper case, as POP3 keywords may be written in either case; the
    // line itself is copied unchanged.
    const QByteArray haut = ligne.toUpper();
    QByteArray ecrite = ligne;
    if (haut.startsWith("PASS")) {
      ecrite = "PASS ****";
    } else if (haut.startsWith("AUTH")) {
      // The mechanism stays readable; an initial response never is.
      m_dansAuth = true;
      const QList<QByteArray> mots = ligne.split(' ');
      // "AUTH PLAIN abc" has three words and becomes "AUTH PLAIN ****"; "AUTH LOGIN" has two and
      // is written whole.
      ecrite = mots.size() > 2 ? mots.at(0) + ' ' + mots.at(1) + " ****" : ligne;
    } else if (m_dansAuth) {
      // Inside an AUTH exchange the client's lines are SASL answers, which carry the credentials.
      ecrite = "****";
    }
    m_texte += QStringLiteral("> ") + QString::fromLatin1(ecrite) + QStringLiteral("\r\n");
  }
}

void TranscriptionPop3::Recu(const QByteArray& lignes) {
  for (const QByteArray& ligne : LignesDe(lignes)) {
    // A "+ " line is a SASL challenge and leaves the masking on; +OK or -ERR ends the exchange,
    // and the commands after it are readable again.
    if (m_dansAuth && (ligne.startsWith("+OK") || ligne.startsWith("-ERR"))) m_dansAuth = false;
    m_texte += QStringLiteral("< ") + QString::fromLatin1(ligne) + QStringLiteral("\r\n");
  }
}

// ---------------------------------------------------------------- libcurl client

namespace {

// What the callbacks of one transfer gather, on the worker thread.
struct Transfert {
  // The data part of the reply: a listing, a header block or a message.
  QByteArray corps;
  // The status lines, from which MotDuStatut reads counts and sizes.
  QByteArray entetes;
  TranscriptionPop3* transcription = nullptr;
  QMutex* verrou = nullptr;
  // Points to the client's m_annule, which its destructor sets from another thread, hence the
  // atomic.
  const std::atomic<bool>* annule = nullptr;
};

// libcurl may deliver one reply in several pieces, so each is appended. Returning a count other
// than the one received would make libcurl abort the transfer.
size_t Ecrire(char* donnees, size_t taille, size_t nombre, void* client) {
  static_cast<Transfert*>(client)->corps.append(donnees, qsizetype(taille * nombre));
  return taille * nombre;
}

size_t EcrireEntete(char* donnees, size_t taille, size_t nombre, void* client) {
  static_cast<Transfert*>(client)->entetes.append(donnees, qsizetype(taille * nombre));
  return taille * nombre;
}

int Deboguer(CURL*, curl_infotype genre, char* donnees, size_t taille, void* client) {
  auto* t = static_cast<Transfert*>(client);
  // Only the commands and the status lines go to the transcript: the bytes
  // of the messages are not even copied.
  if (!t->transcription || (genre != CURLINFO_HEADER_OUT && genre != CURLINFO_HEADER_IN)) return 0;
  const QByteArray bloc(donnees, qsizetype(taille));
  // The transcript is read from the client's thread while this callback writes on the worker.
  QMutexLocker verrou(t->verrou);
  if (genre == CURLINFO_HEADER_OUT)
    t->transcription->Envoye(bloc);
  else
    t->transcription->Recu(bloc);
  return 0;
}

// A non-zero return makes libcurl abandon the transfer, which lets the destructor interrupt a long
// download.
int Progresser(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfert*>(client);
  return t->annule && t->annule->load() ? 1 : 0;
}

// A server name is a host name or an address; anything else (blanks, a path,
// a user part) is refused before libcurl reads it as part of a URL.
bool HoteValide(const QString& hote) {
  // Letters and digits of any script pass, for international names, and colons and brackets for
  // IPv6 addresses. "@", "/" and inner blanks do not.
  static const QRegularExpression forme(QStringLiteral("^[\\p{L}\\p{N}._:\\[\\]-]+$"));
  return !hote.trimmed().isEmpty() && forme.match(hote.trimmed()).hasMatch();
}

QByteArray Racine(const ParametresPop3& p) {
  QString hote = p.hote.trimmed();
  // An IPv6 address needs brackets in a URL, or its colons would be confused with the one before
  // the port.
  if (hote.contains(u':') && !hote.startsWith(u'[')) hote = u'[' + hote + u']';
  const QByteArray schema =
      p.chiffrement == ChiffrementPop3::Implicite ? QByteArrayLiteral("pop3s://") : QByteArrayLiteral("pop3://");
  return schema + QUrl::toAce(hote) + ':' + QByteArray::number(p.port) + '/';
}

// Word `mot` of the "+OK" status line of one reply ("+OK count size" of STAT,
// "+OK n size" of LIST n); -1 when there is none.
qint64 MotDuStatut(const QByteArray& entetes, int mot) {
  for (const QByteArray& ligne : LignesDe(entetes)) {
    if (!ligne.startsWith("+OK")) continue;
    const QList<QByteArray> mots = ligne.simplified().split(' ');
    bool nombre = false;
    const qint64 valeur = mots.value(mot).toLongLong(&nombre);
    // A line whose word is absent or not a number is passed over: with "+OK ready" then "+OK 3
    // 1200", word 1 gives 3 and word 2 gives 1200.
    if (nombre && valeur >= 0) return valeur;
  }
  return -1;
}

// The global setup must happen once per process, however many clients are created; the constructor
// calls it before its worker thread starts.
void InitialiserCurl() {
  static std::once_flag initialise;
  std::call_once(initialise, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class ClientPop3Curl : public ClientPop3 {
 public:
  ClientPop3Curl() {
    InitialiserCurl();
    // This object has no parent because Qt refuses to move a child object to another thread. Calls
    // queued on it run in the worker's event loop, one at a time and in order.
    m_contexte = new QObject;
    m_contexte->moveToThread(&m_fil);
    connect(&m_fil, &QThread::finished, m_contexte, &QObject::deleteLater);
    m_fil.start();
  }

  ~ClientPop3Curl() override {
    // The flag comes first: it interrupts the running transfer and makes the queued tasks skip
    // their work, so the blocking call below does not wait for them to be carried out.
    m_annule = true;
    // The handle belongs to the worker, so it is closed there. The call blocks until that is done,
    // and must precede quit(), after which the event loop would no longer serve it.
    QMetaObject::invokeMethod(m_contexte, [this] { Nettoyer(); }, Qt::BlockingQueuedConnection);
    m_fil.quit();
    m_fil.wait();
  }

  void Configurer(const ParametresPop3& parametres) override { m_parametres = parametres; }

  TachePop3* VerifierConnexion() override {
    // The settings are copied when the task is created and Sonder uses a handle of its own, so the
    // check leaves an open session alone.
    const ParametresPop3 p = m_parametres;
    return Nouvelle([p](const auto&) { return Sonder(p); });
  }

  TachePop3* OuvrirSession() override {
    return Nouvelle([this](const auto&) {
      // libcurl connects and logs in as part of performing a request; NOOP is a command that asks
      // nothing more of the server.
      ResultatPop3 r = Requete(Racine(m_parametres), "NOOP", true);
      return r;
    });
  }

  TachePop3* NombreMessages() override {
    return Nouvelle([this](const auto&) {
      ResultatPop3 r = Requete(Racine(m_parametres), "STAT", true);
      r.nombre = r.ok ? MotDuStatut(m_dernieresEntetes, 1) : -1;
      return r;
    });
  }

  TachePop3* ListerIdentifiants() override {
    return Nouvelle([this](const std::function<void(int)>& avancement) {
      avancement(0);
      ResultatPop3 r = Requete(Racine(m_parametres), "UIDL", false);
      // When UIDL fails, the numbers of the previous listing stay in place.
      if (r.ok) LireListe(r);
      avancement(100);
      return r;
    });
  }

  TachePop3* Entete(const QString& uidl) override {
    return Nouvelle([this, uidl](const auto&) {
      ResultatPop3 r = SurMessage(uidl, [this](int n) {
        // The number is part of the command, "TOP 3 0" for message 3, so the URL stays at the
        // root; a number in the URL would be appended by libcurl as a further argument.
        const QByteArray commande = "TOP " + QByteArray::number(n) + " 0";
        return Requete(Racine(m_parametres), commande.constData(), false);
      });
      return r;
    });
  }

  TachePop3* Taille(const QString& uidl) override {
    return Nouvelle([this, uidl](const auto&) {
      ResultatPop3 r = SurMessage(uidl, [this](int n) { return TailleDe(n); });
      if (!r.ok) r.nombre = -1;
      return r;
    });
  }

  TachePop3* Message(const QString& uidl) override {
    return Nouvelle([this, uidl](const auto&) {
      // With no command given and a number in the URL, libcurl sends RETR with that number.
      return SurMessage(uidl, [this](int n) { return Requete(Racine(m_parametres) + QByteArray::number(n), nullptr, false); });
    });
  }

  TachePop3* TailleEtMessage(const QString& uidl, qint64 tailleMax) override {
    return Nouvelle([this, uidl, tailleMax](const auto&) {
      return SurMessage(uidl, [this, tailleMax](int n) {
        const QByteArray url = Racine(m_parametres) + QByteArray::number(n);
        ResultatPop3 taille = TailleDe(n);
        const qint64 octets = taille.nombre;
        // The limit is exclusive: with tailleMax 1000, a message of 999 bytes is downloaded and
        // one of 1000 is not. An unknown size, -1, also stops here.
        if (octets < 0 || octets >= tailleMax) {
          taille.nombre = octets;
          return taille;
        }
        ResultatPop3 message = Requete(url, nullptr, false);
        message.nombre = octets;
        // The size stands even when the download failed.
        message.ok = true;
        // Since ok is forced, a failed download shows in codeCurl and erreur; donnees may then
        // hold the part already received.
        return message;
      });
    });
  }

  TachePop3* FermerSession() override {
    return Nouvelle([this](const auto&) {
      Nettoyer();
      ResultatPop3 r;
      r.ok = true;
      return r;
    });
  }

  QString Transcription() const override {
    // The text is copied into the return value before the lock is released.
    QMutexLocker verrou(&m_verrouTranscription);
    return m_transcription.Texte();
  }

 private:
  TachePop3* Nouvelle(TachePop3::Travail travail) {
    // The task is a child of the client, which deletes it at the latest with itself.
    auto* tache = new TachePop3(std::move(travail), [this](TachePop3* t) { return Executer(t); }, this);
    return tache;
  }

  // Runs the task's work on the worker thread and hands its result back to
  // the task through this object, which outlives the thread.
  bool Executer(TachePop3* tache) {
    // A false return reaches Demarrer, which puts the task back to not started.
    if (!m_fil.isRunning()) return false;
    // The worker carries this number rather than a pointer, as the caller may delete the task
    // meanwhile; the QPointer in m_taches is then null and the late result is dropped.
    const quint64 id = ++m_derniereTache;
    m_taches.insert(id, tache);
    // The work is copied here so that the worker does not touch the task object, which belongs to
    // this thread.
    const TachePop3::Travail travail = tache->Tache();
    return QMetaObject::invokeMethod(
        m_contexte,
        [this, id, travail] {
          auto avancement = [this, id](int pourcentage) {
            QMetaObject::invokeMethod(this, [this, id, pourcentage] {
              if (TachePop3* t = m_taches.value(id)) t->Avancer(pourcentage);
            }, Qt::QueuedConnection);
          };
          // After cancellation a default result, with ok false, stands in for the work.
          const ResultatPop3 r = m_annule ? ResultatPop3{} : travail(avancement);
          QMetaObject::invokeMethod(this, [this, id, r] {
            if (TachePop3* t = m_taches.take(id)) t->Achever(r, r.ok ? TachePop3::StatutTermine : TachePop3::StatutEchec);
          }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  }

  // --- worker thread only below

  CURL* Poignee() {
    // The handle is created by the first request and kept, since it holds the open connection.
    // Credentials and time limits are set at creation, so new ones apply from the next handle,
    // after Nettoyer.
    if (m_poignee) return m_poignee;
    m_poignee = curl_easy_init();
    const ParametresPop3& p = m_parametres;
    m_utilisateur = p.utilisateur.toUtf8();
    m_motDePasse = p.motDePasse.toUtf8();
    m_options = p.optionsLogin.toUtf8();
    m_autorites = QFile::encodeName(p.fichierAutorites);
    CURL* h = m_poignee;
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this address without copying, as it does that of m_transfert; both are members
    // so that they last as long as the handle.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_tampon);
    // Without verbose mode libcurl does not call the debug function, and the transcript would stay
    // empty.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Deboguer);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &m_transfert);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Ecrire);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &m_transfert);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, EcrireEntete);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &m_transfert);
    // The progress callback is off by default; cancellation depends on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progresser);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &m_transfert);
    OptionsCommunes(h, p, m_autorites);
    curl_easy_setopt(h, CURLOPT_USERNAME, m_utilisateur.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, m_motDePasse.constData());
    if (!m_options.isEmpty()) curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, m_options.constData());
    m_transfert.transcription = &m_transcription;
    m_transfert.verrou = &m_verrouTranscription;
    m_transfert.annule = &m_annule;
    return h;
  }

  // Options shared by the session's handle and the connection check, so that both apply the same
  // certificate and encryption rules.
  static void OptionsCommunes(CURL* h, const ParametresPop3& p, const QByteArray& autorites) {
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to carry the server's name; the option above checks the
    // chain of authorities.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!autorites.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, autorites.constData());
    // CURLUSESSL_ALL makes the request fail when STLS is not obtained, rather than go on in clear
    // text. Implicit TLS needs nothing here, as the pop3s scheme asks for it.
    if (p.chiffrement == ChiffrementPop3::StlsExige) curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(p.delaiConnexionMs));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(p.delaiReponseS));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(p.delaiLenteurS));
  }

  // The failure given without touching the network when the host or port cannot be used.
  static ResultatPop3 Refus(const ParametresPop3& p) {
    ResultatPop3 r;
    r.codeCurl = CURLE_URL_MALFORMAT;
    r.erreur = p.hote.trimmed().isEmpty() ? QStringLiteral("Aucun serveur POP3")
                                          : QStringLiteral("Serveur ou port POP3 invalide");
    return r;
  }

  // Here ok says that the check took place and nombre gives its answer: an unreachable server
  // yields ok true and nombre 0, while an unusable host or port yields ok false.
  static ResultatPop3 Sonder(const ParametresPop3& p) {
    ResultatPop3 r;
    r.nombre = 0;
    if (!HoteValide(p.hote) || p.port <= 0 || p.port > 65535) return r;
    CURL* h = curl_easy_init();
    const QByteArray url = Racine(p);
    const QByteArray autorites = QFile::encodeName(p.fichierAutorites);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    OptionsCommunes(h, p, autorites);
    // These two limits replace those just set by OptionsCommunes, so they must come after it.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(p.delaiSondeMs));
    // The option counts whole seconds: 5000 ms gives 5, and 400 ms, which would divide to 0, is
    // raised to 1.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, p.delaiSondeMs / 1000)));
    // Without credentials libcurl ends the connect phase after the greeting
    // and CAPA (and STLS when asked): the check never logs in.
    curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
    char tampon[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, tampon);
    const CURLcode code = curl_easy_perform(h);
    curl_easy_cleanup(h);
    r.codeCurl = int(code);
    r.ok = true;
    r.nombre = code == CURLE_OK ? 1 : 0;
    if (code != CURLE_OK) {
      r.erreur = QString::fromUtf8(tampon).trimmed();
      if (r.erreur.isEmpty()) r.erreur = QString::fromUtf8(curl_easy_strerror(code));
    }
    return r;
  }

  // Performs one command on the session's handle. sansCorps is for replies of a single status line
  // (NOOP, STAT, LIST n); without it libcurl would wait for a multi-line body.
  ResultatPop3 Requete(const QByteArray& url, const char* commande, bool sansCorps) {
    if (!HoteValide(m_parametres.hote) || m_parametres.port <= 0 || m_parametres.port > 65535)
      return Refus(m_parametres);
    CURL* h = Poignee();
    // The buffers are shared by successive requests; what the previous one left would mix with
    // this reply.
    m_transfert.corps.clear();
    m_transfert.entetes.clear();
    m_tampon[0] = 0;
    QByteArray texteCommande = commande ? QByteArray(commande) : QByteArray();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Options persist on a reused handle, so a null is set explicitly: otherwise a download after
    // TOP or LIST would send that command again.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, commande ? texteCommande.constData() : nullptr);
    curl_easy_setopt(h, CURLOPT_NOBODY, sansCorps ? 1L : 0L);
    const CURLcode code = curl_easy_perform(h);
    ResultatPop3 r;
    r.codeCurl = int(code);
    r.ok = code == CURLE_OK;
    if (!r.ok) {
      r.erreur = QString::fromUtf8(m_tampon).trimmed();
      // libcurl does not fill the error buffer for each failure; its general text for the code
      // then serves.
      if (r.erreur.isEmpty()) r.erreur = QString::fromUtf8(curl_easy_strerror(code));
    }
    r.donnees = std::move(m_transfert.corps);
    // Kept outside the result for the callers that read a number from the status line just after
    // this call.
    m_dernieresEntetes = m_transfert.entetes;
    return r;
  }

  // "n uid" lines, sorted by n; the numbers are kept for the later requests.
  void LireListe(ResultatPop3& r) {
    // The map sorts by message number whatever the order of the lines: "2 def" then "1 abc" gives
    // the identifiers abc, def and the numbers abc 1, def 2.
    std::map<int, QString> parNumero;
    for (const QByteArray& ligne : LignesDe(r.donnees)) {
      const QList<QByteArray> mots = ligne.simplified().split(' ');
      if (mots.size() < 2) continue;
      bool nombre = false;
      const int n = mots.at(0).toInt(&nombre);
      if (nombre && n > 0) parNumero[n] = QString::fromLatin1(mots.at(1));
    }
    // Numbers and sizes are replaced together: message numbers hold for one session, so an older
    // size could belong to another message.
    m_numeros.clear();
    m_tailles.clear();
    m_taillesLues = false;
    for (const auto& [n, uid] : parNumero) {
      r.identifiants << uid;
      m_numeros.insert(uid, n);
    }
    r.donnees.clear();
  }

  // The size of message n, in nombre (-1 when unknown). The sizes of the
  // whole mailbox are asked once per session (one LIST), as the mailbox is
  // locked for the session and its sizes do not change: a run then costs
  // one request per message. A message the listing does not give is asked
  // alone.
  ResultatPop3 TailleDe(int n) {
    if (!m_taillesLues) {
      ResultatPop3 liste = Requete(Racine(m_parametres), "LIST", false);
      if (liste.ok) {
        m_tailles.clear();
        for (const QByteArray& ligne : LignesDe(liste.donnees)) {
          const QList<QByteArray> mots = ligne.simplified().split(' ');
          if (mots.size() < 2) continue;
          bool numero = false, octets = false;
          const int rang = mots.at(0).toInt(&numero);
          const qint64 taille = mots.at(1).toLongLong(&octets);
          // A line "3 1200" stores 1200 under 3; TailleDe(3) then answers without a request.
          if (numero && octets && rang > 0 && taille >= 0) m_tailles.insert(rang, taille);
        }
        // Set after a successful listing, even an empty one. After a failure it stays false, and
        // the next call asks for the whole listing again.
        m_taillesLues = true;
      }
    }
    if (const auto connue = m_tailles.constFind(n); connue != m_tailles.cend()) {
      ResultatPop3 r;
      r.ok = true;
      r.nombre = connue.value();
      return r;
    }
    ResultatPop3 t = Requete(Racine(m_parametres) + QByteArray::number(n), "LIST", true);
    // The reply to LIST n is "+OK 3 1200": word 1 repeats the message number and word 2 is the
    // size.
    t.nombre = t.ok ? MotDuStatut(m_dernieresEntetes, 2) : -1;
    return t;
  }

  ResultatPop3 SurMessage(const QString& uidl, const std::function<ResultatPop3(int)>& requete) {
    // 0 can stand for an unknown identifier because LireListe keeps numbers above 0.
    const int n = m_numeros.value(uidl, 0);
    if (n <= 0) {
      ResultatPop3 r;
      // codeCurl stays 0 here, the value of CURLE_OK, and RaisonEchec then returns this text as it
      // is.
      r.erreur = QStringLiteral("Identifiant inconnu : ") + uidl;
      r.uidl = uidl;
      return r;
    }
    ResultatPop3 r = requete(n);
    r.uidl = uidl;
    return r;
  }

  // Ends the session; the next request creates a new handle and logs in again. It must run on the
  // worker, like everything that uses the handle. Without an open handle it just forgets the
  // sizes.
  void Nettoyer() {
    m_tailles.clear();
    m_taillesLues = false;
    if (!m_poignee) return;
    curl_easy_cleanup(m_poignee);  // sends QUIT; its answer is not reported
    m_poignee = nullptr;
  }

  ParametresPop3 m_parametres;
  QThread m_fil;
  QObject* m_contexte = nullptr;
  // Set by the destructor and not reset.
  std::atomic<bool> m_annule{false};
  // UI thread: the tasks waiting for their result.
  QHash<quint64, QPointer<TachePop3>> m_taches;
  quint64 m_derniereTache = 0;
  // Worker thread.
  CURL* m_poignee = nullptr;
  // The sizes of the session's listing, by message number.
  QHash<int, qint64> m_tailles;
  bool m_taillesLues = false;
  char m_tampon[CURL_ERROR_SIZE] = {};
  Transfert m_transfert;
  QByteArray m_dernieresEntetes;
  // Identifier to message number, from the last successful UIDL.
  QHash<QString, int> m_numeros;
  QByteArray m_utilisateur, m_motDePasse, m_options, m_autorites;
  // Mutable so that the const Transcription can lock it.
  mutable QMutex m_verrouTranscription;
  TranscriptionPop3 m_transcription;
};

}  // namespace

std::unique_ptr<ClientPop3> CreerClientPop3() { return std::make_unique<ClientPop3Curl>(); }

// A failed TLS negotiation, CURLE_SSL_CONNECT_ERROR, is not counted here; RaisonEchec has its own
// sentence for it.
bool EstEchecCertificat(int codeCurl) {
  return codeCurl == CURLE_PEER_FAILED_VERIFICATION || codeCurl == CURLE_SSL_CACERT_BADFILE ||
         codeCurl == CURLE_SSL_ISSUER_ERROR;
}

QString TexteEchecCertificat(int codeCurl, const QString& detail) {
  // An unreadable authority file is a local fault, so it gets its own cause; other codes are put
  // down to the server's certificate.
  const QString cause = codeCurl == CURLE_SSL_CACERT_BADFILE
                            ? QStringLiteral("le fichier du certificat de l'autorité n'a pas pu être lu")
                            : QStringLiteral("aucune autorité indiquée ne le garantit pour ce serveur");
  return QStringLiteral("Le certificat du serveur n'est pas reconnu : ") + cause +
         (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + u')');
}

// The sentence depends on the code, with libcurl's text in brackets when there is one. A refused
// login at mail.example, port 995, starts "Identifiant ou mot de passe refusé par
// mail.example:995".
QString RaisonEchec(const ResultatPop3& r, const QString& hote, int port) {
  const QString serveur = hote + u':' + QString::number(port);
  const QString detail = r.erreur.isEmpty() ? QString() : QStringLiteral(" (") + r.erreur + u')';
  switch (r.codeCurl) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      // The host is named without its port, since a certificate vouches for a name.
      return QStringLiteral("Certificat du serveur non reconnu pour ") + hote + detail;
    case CURLE_LOGIN_DENIED:
      return QStringLiteral("Identifiant ou mot de passe refusé par ") + serveur + detail;
    case CURLE_COULDNT_RESOLVE_HOST:
      return QStringLiteral("Serveur ") + hote + QStringLiteral(" introuvable") + detail;
    case CURLE_COULDNT_CONNECT:
      return QStringLiteral("Serveur ") + serveur + QStringLiteral(" injoignable") + detail;
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("Délai dépassé sans réponse de ") + serveur + detail;
    case CURLE_USE_SSL_FAILED:
      return QStringLiteral("Le serveur ") + serveur + QStringLiteral(" n'offre pas le chiffrement (STLS)") + detail;
    case CURLE_SSL_CONNECT_ERROR:
      return QStringLiteral("Echec de la négociation TLS avec ") + serveur + detail;
    case CURLE_OK:
      // libcurl reported no failure, so either the reply could not be used or the request was
      // refused before being sent, in which case erreur already holds the full reason.
      return r.erreur.isEmpty() ? QStringLiteral("Réponse inattendue de ") + serveur : r.erreur;
    default:
      return QStringLiteral("Echec avec ") + serveur + detail;
  }
}

}  // namespace Courrier
