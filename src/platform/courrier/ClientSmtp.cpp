/*
 * Drives one libcurl transfer per task on a worker thread and brings its outcome back to the
 * thread the task lives in. Demarrer starts the worker, Travailler checks the settings, sets up
 * the handle and performs it, while the callbacks feed the message, watch for a cancel and gather
 * the exchange into a Suivi. Annoncer then stores the result and posts MarquerConnu; the thread's
 * end brings Finie. The two threads share the cancel flag, the optional gate and the result, which
 * is to be read once it is announced or the worker has been waited for.
 */
#include "platform/courrier/ClientSmtp.h"

#include "platform/courrier/PorteEnvoi.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <QRegularExpression>
#include <memory>
#include <mutex>

namespace Courrier {

// With useSsl, 465 gives Implicite and 587 gives StartTlsExige; without it, even 465 gives
// StartTlsSiOffert.
Chiffrement ChiffrementPour(bool useSsl, int port) {
  if (!useSsl) return Chiffrement::StartTlsSiOffert;
  return port == 25 || port == 587 ? Chiffrement::StartTlsExige : Chiffrement::Implicite;
}

// " 587 " gives 587; "0", "65536", "abc" and an empty text give 0, which Travailler takes as a
// refusal.
int PortValide(const QString& texte) {
  bool nombre = false;
  const int port = texte.trimmed().toInt(&nombre);
  return nombre && port > 0 && port < 65536 ? port : 0;
}

namespace {

// What the debug callback gathers from the exchange, on the worker thread.
struct Suivi {
  QString transcription;
  // True from an AUTH command until a reply other than 334; what the client sends meanwhile is
  // masked.
  bool dansAuth = false;
  bool tls = false;
  bool starttlsDemande = false;
  // Separates a failed connection from a refused message when Travailler fills echecConnexion.
  bool mailFromEnvoye = false;
  bool authOfferte = false;
  bool authAcceptee = false;
  bool authEnClair = false;
  const std::atomic<bool>* annule = nullptr;
};

void Noter(Suivi& suivi, const char* sens, const QByteArray& ligne) {
  suivi.transcription += QString::fromLatin1(sens) + QString::fromUtf8(ligne.trimmed()) + u'\n';
}

// Runs inside curl_easy_perform and curl_easy_cleanup. The data has no terminating zero, hence the
// copy by length, and libcurl expects 0 back.
int Deboguer(CURL*, curl_infotype genre, char* donnees, size_t taille, void* client) {
  auto& suivi = *static_cast<Suivi*>(client);
  const QByteArray bloc(donnees, qsizetype(taille));
  switch (genre) {
    case CURLINFO_TEXT:
      // The sign of TLS for smtps, where no STARTTLS command is seen.
      if (bloc.startsWith("SSL connection using")) suivi.tls = true;
      Noter(suivi, "* ", bloc);
      break;
    case CURLINFO_HEADER_IN:
      // One block may hold several reply lines; the empty piece after the last line feed is
      // skipped.
      for (const QByteArray& ligne : bloc.split('\n')) {
        if (ligne.trimmed().isEmpty()) continue;
        const QByteArray haut = ligne.toUpper();
        if ((haut.startsWith("250-AUTH") || haut.startsWith("250 AUTH"))) suivi.authOfferte = true;
        if (ligne.startsWith("235")) suivi.authAcceptee = true;
        // 334 asks for the next piece of the credentials, so masking goes on; 235 or 535 ends it.
        if (suivi.dansAuth && !ligne.startsWith("334")) suivi.dansAuth = false;
        // The greeting is a 220 too, but it comes before STARTTLS has been asked for.
        if (suivi.starttlsDemande && ligne.startsWith("220")) suivi.tls = true;
        Noter(suivi, "< ", ligne);
      }
      break;
    case CURLINFO_HEADER_OUT: {
      const QByteArray haut = bloc.toUpper();
      if (haut.startsWith("STARTTLS")) suivi.starttlsDemande = true;
      if (haut.startsWith("MAIL FROM")) suivi.mailFromEnvoye = true;
      if (haut.startsWith("AUTH ")) {
        // The mechanism stays readable; what follows it never is logged.
        suivi.dansAuth = true;
        if (!suivi.tls) suivi.authEnClair = true;
        const QList<QByteArray> mots = bloc.trimmed().split(' ');
        // "AUTH PLAIN xyz" is noted as "AUTH PLAIN ****"; "AUTH LOGIN" has two words, carries no
        // credentials and is noted whole.
        Noter(suivi, "> ", mots.size() > 2 ? mots.at(0) + ' ' + mots.at(1) + " ****" : bloc);
      } else if (suivi.dansAuth) {
        Noter(suivi, "> ", "****");
      } else {
        Noter(suivi, "> ", bloc);
      }
      break;
    }
    // The message's own bytes and the raw TLS records arrive under other kinds and stay out of the
    // transcript.
    default:
      break;
  }
  return 0;
}

// The message handed out in order, from its file or from memory; at its end
// the gate, when there is one, decides whether libcurl may write the final
// mark (end of the read) or must end the transfer without it.
struct Lecture {
  FILE* fichier = nullptr;
  // A reference, not a copy: the task's m_octets must outlive the transfer, which the wait in
  // ~TacheEnvoi ensures.
  const QByteArray& octets;
  qsizetype position = 0;
  PorteEnvoi* porte = nullptr;
  const std::atomic<bool>& annule;
};

// Returning 0 tells libcurl that the message is complete, so it writes the final mark and the
// server may deliver; CURL_READFUNC_ABORT ends the transfer before that.
size_t LireMessage(char* tampon, size_t taille, size_t nombre, void* client) {
  auto* lecture = static_cast<Lecture*>(client);
  size_t n = 0;
  if (lecture->fichier) {
    n = std::fread(tampon, taille, nombre, lecture->fichier);
  } else {
    // With a buffer of 65536, a message of 70000 bytes goes out as 65536, then 4464, then 0.
    n = std::min(taille * nombre, size_t(lecture->octets.size() - lecture->position));
    std::memcpy(tampon, lecture->octets.constData() + lecture->position, n);
    lecture->position += qsizetype(n);
  }
  // A file that cannot be read to its end never goes out cut short.
  if (n == 0 && lecture->fichier && std::ferror(lecture->fichier)) return CURL_READFUNC_ABORT;
  if (n > 0 || !lecture->porte) return n;
  // The flag is tested after the wait, so a cancel wins even when the gate was opened with true.
  if (!lecture->porte->Attendre() || lecture->annule) return CURL_READFUNC_ABORT;
  return 0;
}

// A value other than 0 makes libcurl abort the transfer.
int Progression(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(client)->load() ? 1 : 0;
}

QByteArray Url(const ParametresSmtp& p, int port) {
  const bool implicite = ChiffrementPour(p.useSsl, port) == Chiffrement::Implicite;
  QString hote = p.hote.trimmed();
  if (hote.contains(u':') && !hote.startsWith(u'[')) hote = u'[' + hote + u']';
  return (implicite ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) + QUrl::toAce(hote) + ':' +
         QByteArray::number(port);
}

// A server name is a host name or an address: anything else (blanks, a path,
// a user part) is refused before libcurl reads it as part of a URL.
bool HoteValide(const QString& hote) {
  // Letters of any script pass, since Url turns international names into their ASCII form.
  static const QRegularExpression forme(QStringLiteral("^[\\p{L}\\p{N}._:\\[\\]-]+$"));
  return !hote.trimmed().isEmpty() && forme.match(hote.trimmed()).hasMatch();
}

}  // namespace

TacheEnvoi::TacheEnvoi(Genre genre, const ParametresSmtp& parametres, QObject* parent)
    : QObject(parent), m_genre(genre), m_parametres(parametres) {}

TacheEnvoi* TacheEnvoi::Connexion(const ParametresSmtp& parametres, QObject* parent) {
  // Works on a copy: with authentifier off, Travailler sets no user name and libcurl sends no
  // AUTH.
  ParametresSmtp sansLogin = parametres;
  sansLogin.authentifier = false;
  return new TacheEnvoi(Genre::Connexion, sansLogin, parent);
}

TacheEnvoi* TacheEnvoi::Login(const ParametresSmtp& parametres, QObject* parent) {
  return new TacheEnvoi(Genre::Login, parametres, parent);
}

TacheEnvoi* TacheEnvoi::Envoi(const ParametresSmtp& parametres, const QString& expediteur,
                              const QStringList& destinataires, const QString& fichier, QObject* parent) {
  auto* tache = new TacheEnvoi(Genre::Envoi, parametres, parent);
  tache->m_expediteur = expediteur;
  tache->m_destinataires = destinataires;
  tache->m_fichier = fichier;
  return tache;
}

TacheEnvoi* TacheEnvoi::Envoi(const ParametresSmtp& parametres, const QString& expediteur,
                              const QStringList& destinataires, const QByteArray& octets, QObject* parent) {
  auto* tache = new TacheEnvoi(Genre::Envoi, parametres, parent);
  tache->m_expediteur = expediteur;
  tache->m_destinataires = destinataires;
  tache->m_octets = octets;
  // Tells an empty message in memory from one to be read from m_fichier.
  tache->m_enMemoire = true;
  return tache;
}

// The worker uses this object's members, so it must have ended before they go. This blocks until
// libcurl has noticed the cancel.
TacheEnvoi::~TacheEnvoi() {
  if (m_fil) {
    Annuler();
    m_fil->wait();
    delete m_fil;
  }
}

void TacheEnvoi::Annoncer(ResultatSmtp resultat) {
  m_resultat = std::move(resultat);
  // Queued, so MarquerConnu runs in the task's own thread, after the result is stored; the worker
  // must not touch m_resultat from here on.
  QMetaObject::invokeMethod(this, [this] { MarquerConnu(); }, Qt::QueuedConnection);
}

void TacheEnvoi::MarquerConnu() {
  // Reached from Annoncer and again from the thread's end; the signal goes out once.
  if (m_resultatConnu) return;
  m_resultatConnu = true;
  Q_EMIT ResultatPret();
}

PorteEnvoi& TacheEnvoi::RetenirLaFin() {
  // Travailler takes the gate's pointer once, at its start, so a gate made later would not hold
  // the message.
  if (!m_porte) m_porte = std::make_unique<PorteEnvoi>();
  return *m_porte;
}

void TacheEnvoi::Annuler() {
  // The flag comes before the gate, so that a worker woken by it already sees the cancel. Opening
  // the gate is needed because libcurl cannot call Progression while LireMessage is blocked.
  m_annule = true;
  if (m_porte) m_porte->Ouvrir(false);
}

void TacheEnvoi::Demarrer() {
  // m_fil is not reset, so a task runs once and later calls do nothing.
  if (m_fil) return;
  static std::once_flag initialise;
  std::call_once(initialise, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  m_fil = QThread::create([this] { Travailler(); });
  // Having this as context runs the lambda in the task's thread, which needs an event loop for it;
  // m_terminee is thus not written by the worker.
  connect(m_fil, &QThread::finished, this, [this] {
    m_terminee = true;
    MarquerConnu();
    Q_EMIT Finie();
  });
  m_fil->start();
}

const ResultatSmtp& TacheEnvoi::AttendreHorsFenetre() {
  Demarrer();
  m_fil->wait();
  // Set here because the queued handler of the thread's end may not have run yet; ResultatConnu
  // can still be false at this point.
  m_terminee = true;
  return m_resultat;
}

void TacheEnvoi::Travailler() {
  ResultatSmtp r;
  const ParametresSmtp& p = m_parametres;
  const int port = PortValide(p.port);
  if (!HoteValide(p.hote) || port == 0) {
    r.codeCurl = CURLE_URL_MALFORMAT;
    r.echecConnexion = true;
    r.texteErreur = p.hote.trimmed().isEmpty() ? QStringLiteral("Aucun serveur SMTP")
                                               : QStringLiteral("Serveur ou port SMTP invalide");
    Annoncer(std::move(r));
    return;
  }
  FILE* fichier = nullptr;
  Lecture lecture{nullptr, m_octets, 0, m_porte.get(), m_annule};
  if (m_genre == Genre::Envoi && !m_enMemoire) {
    fichier = std::fopen(QFile::encodeName(m_fichier).constData(), "rb");
    lecture.fichier = fichier;
    if (!fichier) {
      r.codeCurl = CURLE_READ_ERROR;
      r.texteErreur = QStringLiteral("Message illisible : ") + m_fichier;
      Annoncer(std::move(r));
      return;
    }
  }
  CURL* h = curl_easy_init();
  // This buffer, suivi and lecture are known to libcurl by address, so they must live until the
  // handle is cleaned up: its QUIT may still reach Deboguer.
  char tampon[CURL_ERROR_SIZE] = {};
  Suivi suivi;
  curl_slist* destinataires = nullptr;
  const QByteArray url = Url(p, port);
  const QByteArray utilisateur = p.utilisateur.toUtf8();
  const QByteArray motDePasse = p.motDePasse.toUtf8();
  const QByteArray autorites = QFile::encodeName(p.fichierAutorites);
  // An empty sender gives "<>", the null return path of SMTP.
  const QByteArray de = QByteArray('<' + m_expediteur.toUtf8() + '>');

  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  // Keeps libcurl from using signals for its time limits, which a program with several threads
  // cannot bear.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, tampon);
  // Without it Deboguer is not called: the transcript would stay empty and every Login would fail
  // for want of authAcceptee.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Deboguer);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &suivi);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!autorites.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, autorites.constData());
  switch (ChiffrementPour(p.useSsl, port)) {
    case Chiffrement::Implicite:
      break;
    case Chiffrement::StartTlsExige:
      curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
      break;
    case Chiffrement::StartTlsSiOffert:
      curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
      break;
  }
  // This limit is in milliseconds, the next ones in seconds.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(p.delaiConnexionMs));
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(p.delaiReponseS));
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(p.delaiLenteurS));
  // Progress calls are off by default; without this line Annuler could not stop a transfer through
  // Progression.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progression);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &m_annule);
  if (p.authentifier) {
    curl_easy_setopt(h, CURLOPT_USERNAME, utilisateur.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, motDePasse.constData());
    curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=*");
  }
  if (m_genre == Genre::Envoi) {
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
    // curl_slist_append copies the text, so the temporary may go; the list itself must last as
    // long as the transfer.
    for (const QString& adresse : m_destinataires)
      destinataires = curl_slist_append(destinataires, QByteArray('<' + adresse.toUtf8() + '>').constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, destinataires);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, LireMessage);
    curl_easy_setopt(h, CURLOPT_READDATA, &lecture);
  } else {
    // Stops after greeting, EHLO, TLS and, when a user name is set, AUTH.
    curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
  }

  const CURLcode code = curl_easy_perform(h);
  r.codeCurl = int(code);
  r.transcription = suivi.transcription;
  r.authOfferte = suivi.authOfferte;
  r.authAcceptee = suivi.authAcceptee;
  r.authEnClair = suivi.authEnClair;
  r.ok = code == CURLE_OK;
  // Here codeCurl stays 0 although ok is false: callers must look at ok.
  if (m_genre == Genre::Login && r.ok && !(suivi.authOfferte && suivi.authAcceptee)) {
    r.ok = false;
    r.texteErreur = QStringLiteral("Le serveur n'a pas demandé d'authentification");
  }
  if (code != CURLE_OK) {
    r.texteErreur = QString::fromUtf8(tampon).trimmed();
    if (r.texteErreur.isEmpty()) r.texteErreur = QString::fromUtf8(curl_easy_strerror(code));
    r.texteErreur = QStringLiteral("libcurl %1 : ").arg(int(code)) + r.texteErreur;
  }
  // A login refused during a send counts as a connection failure, since MAIL FROM was not sent; a
  // refused recipient does not.
  r.echecConnexion = !r.ok && (m_genre != Genre::Envoi || !suivi.mailFromEnvoye);
  // The server's last answer has come: the window's thread may go on while
  // the connection ends.
  Annoncer(std::move(r));
  curl_easy_cleanup(h);  // sends QUIT; its outcome is not reported by libcurl
  // Released after the handle, which held pointers to the list and, through lecture, to the file.
  curl_slist_free_all(destinataires);
  if (fichier) std::fclose(fichier);
}

ResultatSmtp Executer(TacheEnvoi& tache) {
  QEventLoop boucle;
  QObject::connect(&tache, &TacheEnvoi::Finie, &boucle, &QEventLoop::quit);
  tache.Demarrer();
  // Finie comes through the event queue, so it cannot slip by between this test and exec; a task
  // already ended would leave the loop waiting for ever.
  if (!tache.Terminee()) boucle.exec();
  return tache.Resultat();
}

// Destroying the task right after this would cancel it and wait for the worker; LaisserFinir
// avoids that.
ResultatSmtp AttendreResultat(TacheEnvoi& tache) {
  QEventLoop boucle;
  QObject::connect(&tache, &TacheEnvoi::ResultatPret, &boucle, &QEventLoop::quit);
  tache.Demarrer();
  if (!tache.ResultatConnu()) boucle.exec();
  return tache.Resultat();
}

void LaisserFinir(std::unique_ptr<TacheEnvoi> tache) {
  // A task that is not running is deleted on return by the unique_ptr.
  if (!tache || !tache->EnCours()) return;
  TacheEnvoi* seule = tache.release();
  // Qt requires parent and child to live in the same thread, so the task must belong to the
  // application's.
  seule->setParent(QCoreApplication::instance());
  QObject::connect(seule, &TacheEnvoi::Finie, seule, &QObject::deleteLater);
}

ResultatSmtp VerifierConnexion(const ParametresSmtp& parametres) {
  std::unique_ptr<TacheEnvoi> tache(TacheEnvoi::Connexion(parametres));
  // The result is copied out before the task is destroyed.
  return Executer(*tache);
}

ResultatSmtp VerifierLogin(const ParametresSmtp& parametres) {
  std::unique_ptr<TacheEnvoi> tache(TacheEnvoi::Login(parametres));
  return Executer(*tache);
}

}  // namespace Courrier
