#pragma once
// The Google sign-in and the access token of the process: the tokens of the
// user and workstation whose personal settings were loaded (the settings
// store keeps them in Contexte::Parametres().jeton and persists them), the
// flags the callers read, and the three requests that keep the token valid:
// the code exchange, the renewal and the check against the calendar list.
//
// The sign-in runs in the system browser (Google refuses embedded ones):
// Form2 opens the consent page with a loopback redirect to a listener of
// this program on 127.0.0.1, with PKCE (S256) and a state value. Every
// request is asynchronous: the window thread never waits for Google; each
// operation ends by calling its continuation.

#include "core/EtatParametres.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace GoogleServices {

// The module's state besides the tokens.
struct Etat {
  QString CodeAutorisationGoogle;  // the last code the sign-in received
  // The error Google sent back instead of a code ("access_denied"...).
  QString ErreurConsentementGoogle;
  // The user was told once that Google refuses the token: told again only
  // after a sign-in.
  bool ReconnexionSignalee = false;
  bool ConnexionGoogleRequise = false;
  bool GoogleAutorise = false;
  bool FenetreGoogleFermee = false;
  // The sign-in in progress: the listener's address, the state value and
  // the PKCE verifier sent with the code.
  QString RedirectionGoogle;
  QString EtatGoogle;
  QString VerificateurGoogle;
  // A token or calendar-list request is waiting: the timer starts no second
  // renewal or synchronisation meanwhile.
  bool ConnexionGoogleEnCours = false;
  // The body of the last calendar list answered (JSON, whatever its status),
  // for the settings page's list of calendars; kept when none came.
  QString ReponseListeAgendas;
  // The transfer timeout of every request (tests shorten it).
  int DelaiTransfertMs = 30000;
  // Certificate authorities that check Google's hosts besides the system's
  // (tests give their local server's own).
  QString FichierAutorites;
};

Etat& Module();
// The token values: those of the settings store.
JetonGoogle& Jetons();
// Back to the state of a fresh process (tests); the tokens are not touched.
void Reinitialiser();

// The addresses, from the installation settings.
QString AdresseConsentement();  // GoogleAuthorisation + "/o/oauth2/auth"
QString AdresseJeton();         // GoogleApi + "/oauth2/v3/token"
QString AdresseListeAgendas();  // GoogleApi + "/calendar/v3/users/me/calendarList"
QString AdresseApi();           // GoogleApi, without a final "/"

// An answer of Google: its status code and body.
struct Reponse {
  int statut = 0;
  QByteArray corps;
};

// Fresh random values of the sign-in, base64url without padding: the state
// (16 bytes), the verifier (32 bytes), and the S256 challenge of a verifier.
QString ValeurAleatoire(int octets);
QString DefiPkce(const QString& verificateur);

// The text with the access and refresh tokens held (and any Bearer value)
// masked, for a log.
QString Masquer(const QString& texte);

// One Calendar request with the access token as Bearer, waited for in a
// local event loop (the window keeps its events meanwhile): the answer, or
// nullopt with the reason in erreur. journal: the exchange goes to the
// exchange log (a file of the log folder, its owner's only, tokens masked).
// A 401 (a token Google revoked or let expire before its time) renews the
// token once and sends the request again; when that renewal fails, or the
// new token is refused too, the user is told once to sign in again.
std::optional<Reponse> Echanger(const char* verbe, const QString& adresse, const QByteArray& corps, QString* erreur,
                                bool journal = true);
inline const QString kReconnexionGoogle = QStringLiteral(
    "Google refuse l'accès à votre agenda : reconnectez-vous (Paramètres, page des agendas externes, « Se connecter »).");
// The exchange log: the installation setting JournalHttpGoogle (a file name
// in the log folder), "httpLog.txt" by default.
QString FichierJournalHttp();

}  // namespace GoogleServices

using SuiteGoogle = std::function<void(bool)>;

// The access token is held and its expiry lies strictly after now.
bool JetonValide();
// One token request: the first exchange of the code (rafraichir false) or a
// renewal with the refresh token. suite(true) once a token was obtained.
void getAuthToken(bool rafraichir, SuiteGoogle suite = {});
// Renews the token when needed, then asks the calendar list: suite(true)
// when it answered 200.
void checkAuth(SuiteGoogle suite = {});
// Whether a sign-in is needed; with tokens held, checks them. suite() once
// the flags are final.
void VerifierConnexionGoogle(std::function<void()> suite = {});
// Back to the signed-out token state (the code and the flags are kept).
void ReinitJetons();
// The GET of the calendar list with the access token: the answer, or
// nullopt when none arrived.
void CalendarListReq(std::function<void(std::optional<GoogleServices::Reponse>)> suite);

// One token request (as getAuthToken) waited for in a local event loop (the
// window keeps its events): true once a token was obtained.
bool JetonAttendu(bool rafraichir);

// The token renewed when JetonValide says so, the answer waited for in a
// local event loop (the window keeps its events): for the calendar requests,
// which go on whatever it gave.
void RenouvelerJetonSurPlace();

// For the timer and the home screen: unless a request is already waiting,
// renews the token when JetonValide says so, then runs suite (whatever the
// renewal gave, as the callers never tested it).
void ApresJetonGoogle(std::function<void()> suite);
