/*
 * Runs a local Python server that answers as Google in a child process, and steers it over HTTP
 * from the tests. Construction starts the process, reads the port it prints, then writes the
 * server's address and client values into the installation settings; destruction resets the
 * settings and stops the process. The control and inspection methods all go through Obtenir, one
 * blocking exchange on a path under "/_test/". The journal it returns is what Requetes filters and
 * what NomsChamps and Champ read. NavigateurTest works apart from this, without blocking.
 */
#include "PairGoogle.h"

#include "core/ReglagesInstallation.h"

#include <QDir>
#include <QEventLoop>
#include <QSslConfiguration>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

PairGoogle::PairGoogle() { Demarrer({}); }

// When the certificate cannot be made, no server is started: m_port stays 0, Pret() is false and
// Erreur() holds the openssl message.
PairGoogle::PairGoogle(const QString& dossier) : m_tls(true), m_dossier(dossier) {
  QDir().mkpath(dossier);
  if (!FaireCertificat()) return;
  Demarrer({QStringLiteral("--cert"), Certificat(), QStringLiteral("--cle"), m_dossier + QStringLiteral("/cle.pem")});
}

bool PairGoogle::FaireCertificat() {
  QProcess openssl;
  // "-nodes" leaves the key without a passphrase. The address is also given as a subjectAltName,
  // because TLS clients match an IP address against that extension.
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), m_dossier + QStringLiteral("/cle.pem"), QStringLiteral("-out"), Certificat(),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
  if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) {
    m_erreur = QStringLiteral("openssl : ") + QString::fromLocal8Bit(openssl.readAllStandardError());
    return false;
  }
  return true;
}

void PairGoogle::Demarrer(const QStringList& options) {
  // The server's error output goes straight to the test's own, which leaves standard output for
  // the port line.
  m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_processus.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(BRENNIX_PAIR_GOOGLE), QStringLiteral("--client-id"), ClientId(),
                                QStringLiteral("--client-secret"), ClientSecret()} +
                        options);
  // The line may arrive in pieces, so reading goes on until a newline, 15 s without output or the
  // end of the process. "PORT 40123\n" gives m_port 40123; any other form leaves it at 0.
  QByteArray sortie;
  while (!sortie.contains('\n') && m_processus.waitForReadyRead(15000)) sortie += m_processus.readAllStandardOutput();
  const QList<QByteArray> mots = sortie.trimmed().split(' ');
  if (mots.size() == 2 && mots[0] == "PORT") m_port = mots[1].toInt();
  if (m_port <= 0) {
    m_erreur = QStringLiteral("le Google local n'a pas démarré : ") + QString::fromLocal8Bit(sortie);
    return;
  }
  Pointer();
}

// Adresse() contains the port, so this has a use only once Demarrer has read it.
void PairGoogle::Pointer() const {
  ReglagesInstallation::Forcer(QStringLiteral("GoogleAuthorisation"), Adresse());
  ReglagesInstallation::Forcer(QStringLiteral("GoogleApi"), Adresse());
  ReglagesInstallation::Forcer(QStringLiteral("GoogleClientId"), ClientId());
  ReglagesInstallation::Forcer(QStringLiteral("GoogleClientSecret"), ClientSecret());
}

PairGoogle::~PairGoogle() {
  // Done before the early return, so that it also happens when the server never started or has
  // already stopped.
  ReglagesInstallation::Reinitialiser();
  if (m_processus.state() == QProcess::NotRunning) return;
  m_processus.terminate();
  if (!m_processus.waitForFinished(3000)) {
    m_processus.kill();
    m_processus.waitForFinished(3000);
  }
}

QByteArray PairGoogle::Obtenir(const QString& chemin, const QByteArray& corps) {
  QNetworkAccessManager reseau;
  QNetworkRequest requete(QUrl(Adresse() + chemin));
  if (m_tls) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(Certificat());
    requete.setSslConfiguration(tls);
  }
  requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  // A null body means GET; an empty body that is not null would still be a POST.
  QNetworkReply* reponse = corps.isNull() ? reseau.get(requete) : reseau.post(requete, corps);
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  // Bounds the wait to 10 s. After a timeout the body is whatever has arrived, and the callers
  // parse an empty one as an empty object or array.
  QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
  boucle.exec();
  const QByteArray lu = reponse->readAll();
  reponse->deleteLater();
  return lu;
}

void PairGoogle::Prochaine(const QString& reponse) { Obtenir(QStringLiteral("/_test/next?reponse=") + reponse); }
void PairGoogle::RefuserProchainConsentement() { Obtenir(QStringLiteral("/_test/refuser")); }
void PairGoogle::ExpirerJetons() { Obtenir(QStringLiteral("/_test/expirer")); }
// Both tokens are percent-encoded, since a "&" or "+" in one would otherwise change the query.
void PairGoogle::AccepterJeton(const QString& acces, const QString& rafraichissement) {
  Obtenir(QStringLiteral("/_test/jeton?acces=") + QString::fromLatin1(QUrl::toPercentEncoding(acces)) +
          QStringLiteral("&rafraichissement=") + QString::fromLatin1(QUrl::toPercentEncoding(rafraichissement)));
}
void PairGoogle::FixerHorloge(const QString& instantUtc) {
  Obtenir(QStringLiteral("/_test/horloge?instant=") + QString::fromLatin1(QUrl::toPercentEncoding(instantUtc)));
}
void PairGoogle::TaillePage(int taille) { Obtenir(QStringLiteral("/_test/page?taille=%1").arg(taille)); }
QJsonObject PairGoogle::Poser(const QString& agenda, const QJsonObject& evenement) {
  return QJsonDocument::fromJson(Obtenir(QStringLiteral("/_test/poser?agenda=") + QString::fromLatin1(QUrl::toPercentEncoding(agenda)),
                                         QJsonDocument(evenement).toJson(QJsonDocument::Compact)))
      .object();
}
QJsonArray PairGoogle::Evenements(const QString& agenda) {
  return QJsonDocument::fromJson(
             Obtenir(QStringLiteral("/_test/evenements?agenda=") + QString::fromLatin1(QUrl::toPercentEncoding(agenda))))
      .array();
}
double PairGoogle::TempsService() {
  return QJsonDocument::fromJson(Obtenir(QStringLiteral("/_test/temps"))).object().value(QStringLiteral("secondes")).toDouble();
}

QJsonArray PairGoogle::Journal() { return QJsonDocument::fromJson(Obtenir(QStringLiteral("/_test/log"))).array(); }

// Fetches the whole journal again at each call, so a list obtained earlier does not grow with
// later requests.
QList<QJsonObject> PairGoogle::Requetes(const QString& chemin) {
  QList<QJsonObject> requetes;
  for (const QJsonValue& entree : Journal()) {
    if (entree.toObject().value(QStringLiteral("chemin")).toString() == chemin) requetes << entree.toObject();
  }
  return requetes;
}

// "champs" is an array of [name, value] pairs, which keeps the order and the repeated names that
// an object would lose.
QStringList PairGoogle::NomsChamps(const QJsonObject& requete) {
  QStringList noms;
  for (const QJsonValue& champ : requete.value(QStringLiteral("champs")).toArray()) noms << champ.toArray().at(0).toString();
  return noms;
}

// The first pair of that name wins; an absent field gives a null string, which compares equal to
// an empty one.
QString PairGoogle::Champ(const QJsonObject& requete, const QString& nom) {
  for (const QJsonValue& champ : requete.value(QStringLiteral("champs")).toArray()) {
    if (champ.toArray().at(0).toString() == nom) return champ.toArray().at(1).toString();
  }
  return {};
}

// Returns before the page has arrived: a test must let the event loop run before it reads
// dernierePage.
bool NavigateurTest::OuvrirAvecBureau(const QString& document) {
  adresses << document;
  if (!suivre) return true;
  QNetworkRequest requete{QUrl(document)};
  // Follows redirects from http to http or https, but not from https down to http.
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reponse = m_reseau.get(requete);
  QObject::connect(reponse, &QNetworkReply::finished, reponse, [this, reponse] {
    dernierePage = QString::fromUtf8(reponse->readAll());
    reponse->deleteLater();
  });
  return true;
}
