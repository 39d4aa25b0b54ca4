/*
 * Checks the host, the remote name and the local file, then uploads the file with a libcurl easy
 * handle made for that one transfer. libcurl pulls the data through a read callback and reports
 * through a progress callback, both given the same small structure on the sender's stack. The
 * non-blocking form runs the blocking one on a worker thread and passes the figures to the
 * caller's thread through atomics. Failures come back as a result sorted by stage, not as
 * exceptions.
 */
#include "platform/internet/ClientFtp.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <curl/curl.h>
#include <mutex>

namespace Internet {

namespace {

// Borrowed pointers: the file and the function must outlive curl_easy_perform, as they do in
// Deposer.
struct Transfert {
  QFile* fichier = nullptr;
  const std::function<void(qint64, qint64)>* progression = nullptr;
};

// Returning 0 tells libcurl the file is finished, so a read error (-1) must become the abort code
// rather than a short count.
size_t Lire(char* tampon, size_t taille, size_t nombre, void* donnees) {
  auto* transfert = static_cast<Transfert*>(donnees);
  const qint64 lu = transfert->fichier->read(tampon, qint64(taille * nombre));
  return lu < 0 ? CURL_READFUNC_ABORT : size_t(lu);
}

// libcurl gives the download figures first, then the upload ones, so just the last two are used. A
// result other than 0 would abort the transfer.
int Progression(void* donnees, curl_off_t, curl_off_t, curl_off_t total, curl_off_t envoyes) {
  auto* transfert = static_cast<Transfert*>(donnees);
  if (transfert->progression && *transfert->progression) (*transfert->progression)(qint64(envoyes), qint64(total));
  return 0;
}

bool EstEchecDeConnexion(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_GOT_NOTHING: return true;
    default: return false;
  }
}

ResultatFtp Echec(bool connexion, int code, const QString& texte) {
  ResultatFtp r;
  r.echecConnexion = connexion;
  r.codeCurl = code;
  r.texteErreur = texte;
  return r;
}

}  // namespace

// The pattern limits the port to five digits, not to its range: "hote:70000" matches, then is
// turned down by the test against 65535. Outer blanks are trimmed, so callers must use the
// returned text.
QString HoteValide(const QString& hote) {
  static const QRegularExpression forme(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
  const QString nettoye = hote.trimmed();
  if (!forme.match(nettoye).hasMatch()) return QString();
  const qsizetype deuxPoints = nettoye.indexOf(u':');
  if (deuxPoints >= 0) {
    const int port = nettoye.mid(deuxPoints + 1).toInt();
    if (port < 1 || port > 65535) return QString();
  }
  return nettoye;
}

ResultatFtp Deposer(const ParametresFtp& parametres, const QString& fichierLocal, const QString& nomDistant,
                    const std::function<void(qint64, qint64)>& progression) {
  static std::once_flag initialise;
  // curl_global_init must run once before any handle is made, and transfers may start on several
  // threads.
  std::call_once(initialise, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  const QString hote = HoteValide(parametres.hote);
  if (hote.isEmpty())
    return Echec(true, CURLE_URL_MALFORMAT,
                 QStringLiteral("Adresse du serveur FTP invalide : « %1 »").arg(parametres.hote));
  // The name is pasted into the URL as it is, so characters that would need escaping, a slash or a
  // leading dot are refused.
  static const QRegularExpression nomSur(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
  if (!nomSur.match(nomDistant).hasMatch())
    return Echec(false, CURLE_URL_MALFORMAT, QStringLiteral("Nom de fichier distant invalide : « %1 »").arg(nomDistant));
  QFile fichier(fichierLocal);
  if (!fichier.open(QIODevice::ReadOnly))
    return Echec(false, CURLE_READ_ERROR,
                 QStringLiteral("Lecture du fichier %1 impossible : %2").arg(fichierLocal, fichier.errorString()));

  CURL* h = curl_easy_init();
  if (!h) return Echec(true, CURLE_FAILED_INIT, QStringLiteral("Connexion FTP impossible : client indisponible"));
  char tampon[CURL_ERROR_SIZE] = {};
  Transfert transfert{&fichier, &progression};
  const QByteArray adresse = QStringLiteral("ftp://%1/%2").arg(hote, nomDistant).toUtf8();
  const QByteArray utilisateur = parametres.utilisateur.toUtf8();
  const QByteArray motDePasse = parametres.motDePasse.toUtf8();
  const QByteArray autorites = parametres.fichierAutorites.toLocal8Bit();
  // At least 1, because libcurl takes 0 as its own default for the connection limit and as no
  // limit for the low-speed time.
  const long delai = std::max(1, parametres.delaiS);

  // Keeps libcurl from using signals for its timeouts, which would not suit a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, tampon);
  curl_easy_setopt(h, CURLOPT_URL, adresse.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(h, CURLOPT_USERNAME, utilisateur.constData());
  curl_easy_setopt(h, CURLOPT_PASSWORD, motDePasse.constData());
  if (parametres.tls) {
    // Requires TLS on both the control and the data connection: a server that refuses it fails the
    // transfer instead of going on in the clear.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
  }
  if (!autorites.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, autorites.constData());
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, delai);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, delai);
  // Together with the next option: under 1 byte per second during delai seconds ends the transfer
  // as timed out.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, delai);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, Lire);
  curl_easy_setopt(h, CURLOPT_READDATA, &transfert);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(fichier.size()));
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progression);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfert);

  const CURLcode code = curl_easy_perform(h);
  curl_easy_cleanup(h);
  if (code == CURLE_OK) {
    ResultatFtp r;
    r.ok = true;
    return r;
  }
  // The buffer may still hold a note of an earlier step: the code says what failed.
  QString detail = QString::fromUtf8(curl_easy_strerror(code));
  const QString precision = QString::fromUtf8(tampon).trimmed();
  if (!precision.isEmpty() && precision != detail) detail += QStringLiteral(" (") + precision + u')';
  if (EstEchecDeConnexion(code))
    return Echec(true, code, QStringLiteral("Connexion au serveur FTP %1 impossible : %2").arg(hote, detail));
  if (code == CURLE_OPERATION_TIMEDOUT)
    return Echec(false, code,
                 QStringLiteral("Le serveur FTP %1 ne répond plus (plus de %2 s) : %3").arg(hote).arg(delai).arg(detail));
  return Echec(false, code, QStringLiteral("Le serveur FTP %1 a refusé le fichier %2 : %3").arg(hote, nomDistant, detail));
}

ResultatFtp DeposerSansBloquer(const ParametresFtp& parametres, const QString& fichierLocal, const QString& nomDistant,
                               const std::function<void(qint64, qint64)>& suivi) {
  // Written on the worker thread and read by the timer on the calling thread, hence atomic.
  std::atomic<qint64> envoyes{0};
  std::atomic<qint64> total{0};
  ResultatFtp resultat;
  const std::function<void(qint64, qint64)> noter = [&](qint64 e, qint64 t) {
    envoyes = e;
    total = t;
  };
  QThread* fil = QThread::create([&] { resultat = Deposer(parametres, fichierLocal, nomDistant, noter); });
  QEventLoop boucle;
  QTimer minuterie;
  QObject::connect(fil, &QThread::finished, &boucle, &QEventLoop::quit);
  QObject::connect(&minuterie, &QTimer::timeout, &boucle, [&] {
    if (suivi) suivi(envoyes, total);
  });
  minuterie.start(100);
  fil->start();
  // The worker's end reaches this thread as a queued quit, so an end between the test and exec
  // still stops the loop. User input stays queued meanwhile, so a click cannot start a second
  // transfer from inside this one.
  if (!fil->isFinished()) boucle.exec(QEventLoop::ExcludeUserInputEvents);
  // After this wait the worker's write to resultat is complete and can be read.
  fil->wait();
  delete fil;
  // Gives the last figures even when the transfer ended before the first tick.
  if (suivi) suivi(envoyes, total);
  return resultat;
}

}  // namespace Internet
