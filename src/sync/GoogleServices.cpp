/*
 * Obtains, renews and checks the Google access token, and carries the HTTP requests that use it.
 * Requests pass through Attendre, which marks one as waiting and hands a status and body, or an
 * error text, to a continuation. Echanger and JetonAttendu turn this into a blocking call with a
 * local event loop, so other window code may run and change the shared state meanwhile. That state
 * is the flags in Module and the tokens in the loaded settings: LireJeton fills the tokens,
 * RequeteAutorisee reads them for each new request, and a 401 leads to one renewal and one repeat.
 */
#include "sync/GoogleServices.h"

#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/Horloge.h"
#include "core/JSON.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/ReglagesInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <sodium.h>

namespace GoogleServices {
namespace {

const QString kMessageJeton = QStringLiteral("Erreur lors de l'obtention du jeton Google Calendar: ");

// Final slashes are removed because the paths appended to this address begin with "/".
QString Base(const char* cle) {
  QString adresse = ReglagesInstallation::Valeur(QLatin1String(cle));
  while (adresse.endsWith(u'/')) adresse.chop(1);
  return adresse;
}

QNetworkAccessManager& Reseau() {
  // The manager belongs to the application object and is destroyed with it. The QPointer then
  // reads as null, so a later application object in the same process gets a new manager instead of
  // a dangling one.
  static QPointer<QNetworkAccessManager> reseau;
  if (!reseau) reseau = new QNetworkAccessManager(QCoreApplication::instance());
  return *reseau;
}

QString EnBase64Url(const unsigned char* octets, size_t taille) {
  // The length macro counts the final NUL: 32 bytes need 44 characters, 43 of text and the NUL.
  // Reading from constData() stops at that NUL and keeps it out of the result.
  QByteArray texte(int(sodium_base64_ENCODED_LEN(taille, sodium_base64_VARIANT_URLSAFE_NO_PADDING)), '\0');
  sodium_bin2base64(texte.data(), size_t(texte.size()), octets, taille, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return QString::fromLatin1(texte.constData());
}

// Fields of a form in their order, each value percent-encoded ("+" and "&"
// included).
QByteArray Formulaire(const QList<std::pair<const char*, QString>>& champs) {
  QByteArray corps;
  for (const auto& [nom, valeur] : champs) {
    if (!corps.isEmpty()) corps += '&';
    // Field names are written as they are, so they must contain no character that needs encoding.
    corps += nom;
    corps += '=';
    corps += QUrl::toPercentEncoding(valeur);
  }
  return corps;
}

using SuiteReponse = std::function<void(std::optional<Reponse>, const QString& erreur)>;

// Waits for the reply without holding the window thread, then hands its
// status and body (or the reason nothing came) to the continuation.
void Attendre(QNetworkReply* reponse, SuiteReponse suite) {
  Module().ConnexionGoogleEnCours = true;
  QObject::connect(reponse, &QNetworkReply::finished, reponse, [reponse, suite = std::move(suite)] {
    // Cleared before the continuation runs, since the continuation may start the next request, as
    // checkAuth does after a renewal.
    Module().ConnexionGoogleEnCours = false;
    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The presence of a status decides, not the reply's error: a 404 or 500 is an answer with its
    // body, while a timeout or a failed connection gives nullopt and the error text.
    if (statut.isValid())
      suite(Reponse{statut.toInt(), reponse->readAll()}, QString());
    else
      suite(std::nullopt, reponse->errorString());
    // The reply is still emitting its signal here, so its deletion is left to the event loop.
    reponse->deleteLater();
  });
}

QNetworkRequest Requete(const QString& adresse) {
  QNetworkRequest requete{QUrl(adresse)};
  requete.setTransferTimeout(Module().DelaiTransfertMs);
  if (!Module().FichierAutorites.isEmpty()) {
    // The extra authorities are added to a copy of the default configuration, so the system's own
    // remain accepted.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(Module().FichierAutorites);
    requete.setSslConfiguration(tls);
  }
  return requete;
}

QNetworkRequest RequeteAutorisee(const QString& adresse) {
  QNetworkRequest requete = Requete(adresse);
  // The token is copied into the header now. After a renewal a new request must be built; one
  // built earlier still carries the old token.
  requete.setRawHeader("Authorization", "Bearer " + Jetons().acces.toUtf8());
  return requete;
}

// One exchange appended to the exchange log, tokens masked. The file is its
// owner's only from its creation.
void Journaliser(const QString& verbe, const QString& adresse, const QByteArray& envoye,
                 const std::optional<Reponse>& reponse, const QString& erreur) {
  QFile fichier(FichierJournalHttp());
  // Must be tested before the opening, which creates the file. A log that cannot be opened is
  // skipped without affecting the exchange.
  const bool nouveau = !fichier.exists();
  QDir().mkpath(QFileInfo(fichier).absolutePath());
  if (!fichier.open(QIODevice::Append)) return;
  if (nouveau) fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QString texte = Horloge::Maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u' ' + verbe + u' ' + adresse +
                  QStringLiteral("\r\nAuthorization: Bearer ") + Jetons().acces + QStringLiteral("\r\n");
  if (!envoye.isEmpty()) texte += QString::fromUtf8(envoye) + QStringLiteral("\r\n");
  if (reponse)
    texte += QStringLiteral("--> ") + QString::number(reponse->statut) + QStringLiteral("\r\n") +
             QString::fromUtf8(reponse->corps);
  else
    texte += QStringLiteral("--> aucune réponse : ") + erreur;
  // The text holds the real token up to this point; masking it as a whole also covers tokens that
  // appear in the address or the bodies.
  fichier.write((Masquer(texte) + QStringLiteral("\r\n\r\n")).toUtf8());
}

QString TexteMembre(const DictionnaireJson& objet, const char* cle) {
  const ValeurJson valeur = objet.Valeur(QLatin1String(cle));
  // Lets a member such as expires_in be read the same way whether it is written as the number 3599
  // or as the text "3599".
  if (valeur.Type() == ValeurJson::Genre::Nombre) return valeur.Nombre().Texte(u'.');
  return valeur.Texte();
}

// The token answer read; false when it is no success.
bool LireJeton(const std::optional<Reponse>& reponse, const QString& erreur, bool rafraichir) {
  const auto objet = reponse ? JSON::AnalyserJson(QString::fromUtf8(reponse->corps)).Dictionnaire() : nullptr;
  // The held tokens are left untouched unless the answer has status 200 and a JSON object. The
  // logged cause starts with the status, or with 0 when no answer came.
  if (!reponse || reponse->statut != 200 || !objet) {
    const QString cause = reponse ? QString(QString::number(reponse->statut) + u':' + QString::fromUtf8(reponse->corps))
                                  : QString(QStringLiteral("0:") + erreur);
    Logs::LogErreur(QStringLiteral("GoogleServices.getAuthToken"), 0, kMessageJeton + cause);
    Module().ConnexionGoogleRequise = true;
    return false;
  }
  JetonGoogle& jetons = Jetons();
  jetons.acces = TexteMembre(*objet, "access_token");
  jetons.type = TexteMembre(*objet, "token_type");
  // The lifetime in seconds becomes a local expiry time. An unreadable value counts as 0, which
  // puts the expiry at now, and JetonValide then refuses the token.
  jetons.expiration = Horloge::Maintenant().addSecs(TexteMembre(*objet, "expires_in").toLongLong());
  // A renewal keeps the refresh token already held; an answer without that member would otherwise
  // empty it and prevent the next renewal.
  if (!rafraichir) jetons.rafraichissement = TexteMembre(*objet, "refresh_token");
  Module().GoogleAutorise = true;
  return true;
}

}  // namespace

Etat& Module() {
  static Etat etat;
  return etat;
}

JetonGoogle& Jetons() { return Contexte::Parametres().jeton; }

void Reinitialiser() { Module() = Etat(); }

QString AdresseConsentement() { return Base("GoogleAuthorisation") + QStringLiteral("/o/oauth2/auth"); }
QString AdresseApi() { return Base("GoogleApi"); }
QString AdresseJeton() { return Base("GoogleApi") + QStringLiteral("/oauth2/v3/token"); }
QString AdresseListeAgendas() { return Base("GoogleApi") + QStringLiteral("/calendar/v3/users/me/calendarList"); }

// Gives an empty text when the library cannot start, which a caller must treat as a failure. 16
// bytes give 22 characters, 32 bytes give 43. The raw bytes are wiped before the buffer is
// released, but the returned text is not.
QString ValeurAleatoire(int octets) {
  if (sodium_init() < 0) return {};
  QByteArray tampon(octets, '\0');
  randombytes_buf(tampon.data(), size_t(tampon.size()));
  const QString texte = EnBase64Url(reinterpret_cast<const unsigned char*>(tampon.constData()), size_t(tampon.size()));
  sodium_memzero(tampon.data(), size_t(tampon.size()));
  return texte;
}

QString DefiPkce(const QString& verificateur) {
  // PKCE hashes the characters of the verifier, not the random bytes they encode. The 32-byte
  // digest gives a challenge of 43 characters.
  const QByteArray octets = verificateur.toLatin1();
  unsigned char empreinte[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(empreinte, reinterpret_cast<const unsigned char*>(octets.constData()), size_t(octets.size()));
  return EnBase64Url(empreinte, sizeof empreinte);
}

QString Masquer(const QString& texte) {
  QString masque = texte;
  for (const QString& jeton : {Jetons().acces, Jetons().rafraichissement}) {
    // An empty search text would match between all characters, and a very short one could blank
    // ordinary words, so tokens under 4 characters are not searched for.
    if (jeton.size() >= 4) masque.replace(jeton, QStringLiteral("***"));
  }
  // Catches Bearer values that are not, or no longer, the held tokens, up to the next space or
  // quotation mark.
  static const QRegularExpression kPorteur(QStringLiteral("Bearer [^\\s\"]+"));
  masque.replace(kPorteur, QStringLiteral("Bearer ***"));
  return masque;
}

QString FichierJournalHttp() {
  QString nom = ReglagesInstallation::Valeur(QStringLiteral("JournalHttpGoogle"));
  if (nom.isEmpty()) nom = QStringLiteral("httpLog.txt");
  // A name only: the file stays in the log folder.
  nom = QFileInfo(nom).fileName();
  return Chemins::FichierTemporaire(QStringLiteral("BXLog/") + nom);
}

namespace {

std::optional<Reponse> EchangerUneFois(const char* verbe, const QString& adresse, const QByteArray& corps, QString* erreur,
                                       bool journal) {
  QNetworkRequest requete = RequeteAutorisee(adresse);
  // A GET or DELETE sent without a body declares no content type.
  if (!corps.isEmpty()) requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  requete.setRawHeader("Accept", "application/json");
  QNetworkReply* reponse = Reseau().sendCustomRequest(requete, verbe, corps);
  QEventLoop boucle;
  std::optional<Reponse> lue;
  QString raison;
  bool fini = false;
  Attendre(reponse, [&](std::optional<Reponse> r, const QString& e) {
    lue = std::move(r);
    raison = e;
    fini = true;
    boucle.quit();
  });
  // The continuation writes to this function's locals, so the function must not return before it
  // has run. fini covers a continuation that ran before the loop started, whose quit would have
  // been lost.
  if (!fini) boucle.exec();
  if (journal) Journaliser(QLatin1String(verbe), adresse, corps, lue, raison);
  if (erreur) *erreur = raison;
  return lue;
}

}  // namespace

std::optional<Reponse> Echanger(const char* verbe, const QString& adresse, const QByteArray& corps, QString* erreur,
                                bool journal) {
  std::optional<Reponse> lue = EchangerUneFois(verbe, adresse, corps, erreur, journal);
  if (!lue || lue->statut != 401) return lue;
  // Without a refresh token no renewal is tried, and the first 401 is what the caller receives.
  const bool renouvele = !Jetons().rafraichissement.isEmpty() && JetonAttendu(true);
  if (renouvele) lue = EchangerUneFois(verbe, adresse, corps, erreur, journal);
  // 401, renewal, then 200 returns the 200 here. 401, renewal, then 401 goes on to the refusal
  // below, with no third attempt.
  if (renouvele && lue && lue->statut != 401) return lue;
  Etat& etat = Module();
  etat.GoogleAutorise = false;
  etat.ConnexionGoogleRequise = true;
  Logs::LogErreur(QStringLiteral("GoogleServices.Echanger"), 401, kReconnexionGoogle);
  // Set before the message is shown, so that a request made while it is open does not show it a
  // second time. The error log still gets a line for each refusal.
  if (!etat.ReconnexionSignalee) {
    etat.ReconnexionSignalee = true;
    AfficherMessage(kReconnexionGoogle, 0);
  }
  return lue;
}

}  // namespace GoogleServices

using namespace GoogleServices;

bool JetonValide() {
  const JetonGoogle& jetons = Jetons();
  return !jetons.acces.isEmpty() && jetons.expiration.isValid() && jetons.expiration > Horloge::Maintenant();
}

void getAuthToken(bool rafraichir, SuiteGoogle suite) {
  Etat& etat = Module();
  // Stays false while the request waits; only a successful LireJeton sets it again.
  etat.GoogleAutorise = false;
  QList<std::pair<const char*, QString>> champs{
      {"client_id", ReglagesInstallation::Valeur(QStringLiteral("GoogleClientId"))},
      {"client_secret", ReglagesInstallation::Valeur(QStringLiteral("GoogleClientSecret"))}};
  if (rafraichir) {
    champs << std::pair{"refresh_token", Jetons().rafraichissement}
           << std::pair{"grant_type", QStringLiteral("refresh_token")};
  } else {
    // The redirect address and the verifier must be those of the sign-in that produced the code,
    // since the token server compares them with the consent request. They must not change between
    // the consent and this call.
    champs << std::pair{"redirect_uri", etat.RedirectionGoogle} << std::pair{"code", etat.CodeAutorisationGoogle}
           << std::pair{"grant_type", QStringLiteral("authorization_code")}
           << std::pair{"code_verifier", etat.VerificateurGoogle};
  }
  QNetworkRequest requete = Requete(AdresseJeton());
  requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  // This function returns before the answer arrives, so the continuation captures its values by
  // copy and not by reference.
  Attendre(Reseau().post(requete, Formulaire(champs)),
           [rafraichir, suite](std::optional<GoogleServices::Reponse> reponse, const QString& erreur) {
             const bool obtenu = LireJeton(reponse, erreur, rafraichir);
             if (suite) suite(obtenu);
           });
}

void CalendarListReq(std::function<void(std::optional<GoogleServices::Reponse>)> suite) {
  const QString adresse = AdresseListeAgendas();
  Attendre(Reseau().get(RequeteAutorisee(adresse)), [suite, adresse](std::optional<GoogleServices::Reponse> reponse, const QString& erreur) {
    Journaliser(QStringLiteral("GET"), adresse, {}, reponse, erreur);
    // The body is stored before suite runs, so that the continuation can already read the new list
    // from Module.
    if (reponse)
      Module().ReponseListeAgendas = QString::fromUtf8(reponse->corps);
    else
      Logs::LogDebug(QStringLiteral("CalendarListReq"), QStringLiteral("resp"), Masquer(erreur));
    if (suite) suite(reponse);
  });
}

void checkAuth(SuiteGoogle suite) {
  auto finir = [suite](bool resultat) {
    if (suite) suite(resultat);
  };
  // Without an access token nothing is requested and the flags keep their values.
  if (Jetons().acces.isEmpty()) return finir(false);
  auto demander = [finir] {
    CalendarListReq([finir](std::optional<GoogleServices::Reponse> reponse) {
      Etat& etat = Module();
      if (!reponse) return finir(false);
      switch (reponse->statut) {
        case 200:
          etat.ConnexionGoogleRequise = false;
          etat.GoogleAutorise = true;
          return finir(true);
        case 400:
          Logs::LogErreur(QStringLiteral("GoogleServices.checkAuth"), 0, QStringLiteral("400"));
          etat.GoogleAutorise = false;
          return finir(false);
        case 401:
          etat.GoogleAutorise = false;
          etat.ConnexionGoogleRequise = true;
          Logs::LogDebug(QStringLiteral("checkAuth"), QStringLiteral("resp.StatusCode"), QStringLiteral("401"));
          return finir(false);
        // Other statuses, such as 500, say nothing about the token, so both flags stay as they
        // are.
        default:
          return finir(false);
      }
    });
  };
  if (JetonValide()) return demander();
  // The list is requested even when the renewal failed: its status decides the result, and a 200
  // clears the sign-in flag that the failed renewal had set.
  getAuthToken(true, [demander](bool) { demander(); });
}

void VerifierConnexionGoogle(std::function<void()> suite) {
  Etat& etat = Module();
  etat.ConnexionGoogleRequise = true;
  etat.GoogleAutorise = false;
  // Both tokens are needed to go on; if one is missing, the flags set above are already the final
  // ones.
  if (Jetons().acces.isEmpty() || Jetons().rafraichissement.isEmpty()) {
    if (suite) suite();
    return;
  }
  // Cleared before the check, which sets it again on a 401 or a failed renewal. With a token still
  // valid and no answer to the list request, it stays false.
  etat.ConnexionGoogleRequise = false;
  checkAuth([suite](bool) {
    if (suite) suite();
  });
}

void ReinitJetons() {
  JetonGoogle& jetons = Jetons();
  jetons.acces.clear();
  jetons.rafraichissement.clear();
  jetons.type.clear();
  jetons.complement.clear();
  // A valid date far in the past, so the expiry reads as over.
  jetons.expiration = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

bool JetonAttendu(bool rafraichir) {
  QEventLoop boucle;
  bool fini = false;
  bool obtenu = false;
  getAuthToken(rafraichir, [&](bool ok) {
    obtenu = ok;
    fini = true;
    boucle.quit();
  });
  // As in EchangerUneFois, the locals captured by reference must outlive the continuation, so the
  // function stays here until it has run.
  if (!fini) boucle.exec();
  return obtenu;
}

void RenouvelerJetonSurPlace() {
  if (JetonValide()) return;
  (void)JetonAttendu(true);
}

void ApresJetonGoogle(std::function<void()> suite) {
  // suite is not called at all in this case, neither now nor later; a caller must not count on it
  // running.
  if (Module().ConnexionGoogleEnCours) return;
  // With a valid token suite runs before this function returns, otherwise only once the renewal
  // has been answered.
  if (JetonValide()) return suite();
  getAuthToken(true, [suite](bool) { suite(); });
}
