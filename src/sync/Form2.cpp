/*
 * Runs the Google consent leg in the system browser and turns its outcome into a result the caller
 * can show. ConnexionGoogle clears the shared GoogleServices state, shows Form2 modally, then
 * reads the code or the error back from that same state once the dialog has closed. Form2 starts
 * its ConsentementGoogle when first shown; that object listens on the loopback address, opens the
 * consent page, checks the answer against the state value of the current leg and emits Termine,
 * which closes the dialog. The code is exchanged only after the window is gone.
 */
#include "sync/Form2.h"

#include "core/ContexteEcrans.h"
#include "core/Lanceur.h"
#include "core/Logs.h"
#include "core/ReglagesInstallation.h"
#include "platform/Twips.h"
#include "sync/GoogleServices.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QLabel>
#include <QOAuthHttpServerReplyHandler>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kScopeAgenda = QStringLiteral("https://www.googleapis.com/auth/calendar");
// The browser's page for each outcome.
const QString kPageRetour =
    QStringLiteral("Connexion réussie. Vous pouvez fermer cette page et revenir dans Brennix.");
const QString kPageRefus = QStringLiteral(
    "Connexion refusée : Brennix n'a pas reçu l'accès à votre agenda. Vous pouvez fermer cette page et revenir dans Brennix.");
const QString kPageEchec =
    QStringLiteral("La connexion à Google a échoué (%1). Vous pouvez fermer cette page et revenir dans Brennix.");
const QString kPageIgnoree = QStringLiteral(
    "Cette réponse ne correspond à aucune connexion demandée par Brennix : elle est ignorée.");
const QString kConsigne = QStringLiteral(
    "Une page de connexion Google s'est ouverte dans votre navigateur. Autorisez l'accès à votre agenda puis "
    "revenez dans Brennix.");

// Every value fully percent-encoded ("+", "&", "@" included: QUrlQuery
// would leave "+" as it is, which the server reads as a blank).
QString AdresseConsentement(const GoogleServices::Etat& etat) {
  // Three members come from etat, so Demarrer fills it before calling this. Only the challenge
  // computed from the verifier travels in the address; the verifier itself stays in the state.
  // "offline" asks Google for a refresh token as well as an access token.
  const std::pair<const char*, QString> membres[] = {
      {"scope", kScopeAgenda},
      {"redirect_uri", etat.RedirectionGoogle},
      {"response_type", QStringLiteral("code")},
      {"client_id", ReglagesInstallation::Valeur(QStringLiteral("GoogleClientId"))},
      {"login_hint", EtatForm2::CompteGoogle()},
      {"state", etat.EtatGoogle},
      {"code_challenge", GoogleServices::DefiPkce(etat.VerificateurGoogle)},
      {"code_challenge_method", QStringLiteral("S256")},
      {"access_type", QStringLiteral("offline")},
  };
  QStringList paires;
  for (const auto& [nom, valeur] : membres)
    paires << QLatin1String(nom) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valeur));
  return GoogleServices::AdresseConsentement() + u'?' + paires.join(u'&');
}

}  // namespace

namespace EtatForm2 {
// A reference into the settings held in memory: a caller that assigns to it changes the hint the
// next consent address carries.
QString& CompteGoogle() { return Contexte::Parametres().compteGoogle; }
}  // namespace EtatForm2

ConsentementGoogle::ConsentementGoogle(QObject* parent) : QObject(parent) {}

ConsentementGoogle::~ConsentementGoogle() { Arreter(); }

quint16 ConsentementGoogle::Port() const { return m_ecoute && m_ecoute->isListening() ? m_ecoute->port() : 0; }

// A repeated call finds m_ecoute null and returns, so the destructor, Demarrer and the queued stop
// can each call it without checking first.
void ConsentementGoogle::Arreter() {
  if (!m_ecoute) return;
  m_ecoute->close();
  QOAuthHttpServerReplyHandler* ecoute = m_ecoute;
  m_ecoute = nullptr;
  // No page was chosen for a browser, so nothing is left to write and the listener can go at once.
  if (!m_pageDonnee) {
    delete ecoute;
    return;
  }
  // Its connection still writes the page the browser waits for: the
  // listener (which owns it) goes a moment later, whatever goes before.
  m_pageDonnee = false;
  // Form2 is a local of ConnexionGoogle and is destroyed as soon as its loop ends; a listener
  // still parented here would go with it and cut the page short. The timer hangs on the listener
  // itself, so it does not depend on this object either.
  ecoute->setParent(nullptr);
  QTimer::singleShot(2000, ecoute, &QObject::deleteLater);
}

// The listener answers the browser after it has told us the values: it is
// stopped once that answer is written.
void ConsentementGoogle::ArreterApresReponse() {
  // Queued, it runs once control is back in the event loop, after TraiterRetour has returned to
  // the listener. If this object is destroyed before that, Qt drops the call and the destructor
  // does the stop instead.
  QMetaObject::invokeMethod(this, &ConsentementGoogle::Arreter, Qt::QueuedConnection);
}

bool ConsentementGoogle::Demarrer() {
  // "Réessayer" can come in the middle of a leg: the earlier listener is closed before a new one
  // starts.
  Arreter();
  // The loopback address only: the default constructor listens on every
  // interface, where another machine could post a code.
  m_ecoute = new QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), 0, this);
  if (!m_ecoute->isListening()) {
    Logs::LogErreur(QStringLiteral("Form2.Demarrer"), 0,
                    QStringLiteral("Impossible d'écouter la réponse de Google sur 127.0.0.1."));
    Arreter();
    return false;
  }
  // The text for a request that arrives before TraiterRetour has chosen a page.
  m_ecoute->setCallbackText(kPageIgnoree);
  connect(m_ecoute, &QAbstractOAuthReplyHandler::callbackReceived, this, &ConsentementGoogle::TraiterRetour);
  GoogleServices::Etat& etat = GoogleServices::Module();
  // Port 0 lets the system pick a free port, so the redirect address is known only now that the
  // listener runs. The consent address below must carry exactly this one.
  etat.RedirectionGoogle = m_ecoute->callback();
  // New values for each leg: an answer to a page opened by an earlier try fails the comparison in
  // TraiterRetour.
  etat.EtatGoogle = GoogleServices::ValeurAleatoire(16);
  etat.VerificateurGoogle = GoogleServices::ValeurAleatoire(32);
  const QString adresse = AdresseConsentement(etat);
  m_adresse = QUrl(adresse);
  LanceurCourant().OuvrirAvecBureau(adresse);
  // True tells that the listener runs, not that a browser has opened.
  return true;
}

// The listener writes its page once this returns: the page is chosen here.
void ConsentementGoogle::TraiterRetour(const QVariantMap& valeurs) {
  GoogleServices::Etat& etat = GoogleServices::Module();
  const auto page = [this](const QString& texte) {
    if (!m_ecoute) return;
    m_ecoute->setCallbackText(texte);
    m_pageDonnee = true;
  };
  // Set first, so that the early returns below leave a fitting text and the page of a preceding
  // answer is not served again.
  page(kPageIgnoree);
  // A missing "state" reads as an empty text, which would equal an EtatGoogle not yet set: hence
  // the second test. The leg goes on after a mismatch, so the real answer can still arrive.
  if (valeurs.value(QStringLiteral("state")).toString() != etat.EtatGoogle || etat.EtatGoogle.isEmpty()) {
    Logs::LogErreur(QStringLiteral("Form2.callbackReceived"), 0,
                    QStringLiteral("Réponse de connexion Google ignorée : la valeur d'état ne correspond pas."));
    return;
  }
  if (valeurs.contains(QStringLiteral("error"))) {
    // The error is stored before Termine is emitted: the signal closes the dialog within the call,
    // and ConnexionGoogle then tells a refusal from another failure by this text. It comes from
    // the browser's request, so it is escaped before it enters the page: "<b>" becomes
    // "&lt;b&gt;".
    etat.ErreurConsentementGoogle = valeurs.value(QStringLiteral("error")).toString();
    page(etat.ErreurConsentementGoogle == u"access_denied" ? kPageRefus
                                                           : kPageEchec.arg(etat.ErreurConsentementGoogle.toHtmlEscaped()));
    ArreterApresReponse();
    Q_EMIT Termine(false);
    return;
  }
  // The state matches but there is neither code nor error: the browser gets the "ignored" page and
  // the listener keeps waiting.
  if (!valeurs.contains(QStringLiteral("code"))) return;
  page(kPageRetour);
  etat.CodeAutorisationGoogle = valeurs.value(QStringLiteral("code")).toString();
  etat.FenetreGoogleFermee = true;
  // Queued before the signal, so the listener lives through the closing of the dialog that Termine
  // sets off.
  ArreterApresReponse();
  Q_EMIT Termine(true);
}

Form2::Form2(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kTitre));
  setModal(true);
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);
  // No browser below the button any more: the window keeps its width and
  // holds one line of instructions.
  setFixedSize(Twips::VersPixels(8565), Twips::VersPixels(1500));
  m_reessayer = new QPushButton(QStringLiteral("Réessayer"), this);
  m_reessayer->setObjectName(QStringLiteral("Command1"));
  m_reessayer->setGeometry(Twips::Rectangle(240, 120, 975, 375));
  m_consigne = new QLabel(kConsigne, this);
  m_consigne->setObjectName(QStringLiteral("Consigne"));
  m_consigne->setWordWrap(true);
  m_consigne->setGeometry(Twips::Rectangle(240, 600, 8055, 700));
  // The result is not needed here: a failed start is logged by Demarrer and the window stays open,
  // ready for another try.
  connect(m_reessayer, &QPushButton::clicked, this, [this] { m_consentement.Demarrer(); });
  connect(&m_consentement, &ConsentementGoogle::Termine, this, [this](bool avecCode) {
    if (avecCode)
      accept();
    else
      reject();
  });
}

void Form2::showEvent(QShowEvent* evenement) {
  QDialog::showEvent(evenement);
  // A window can be shown more than once; without the flag a later show would drop the leg in
  // progress and open another browser page.
  if (m_demarre) return;
  m_demarre = true;
  m_consentement.Demarrer();
}

// accept, reject and the closing of the window all end here. The stop is queued because the call
// may come from inside TraiterRetour, while the listener has yet to write its page.
void Form2::done(int resultat) {
  m_consentement.ArreterApresReponse();
  GoogleServices::Module().FenetreGoogleFermee = true;
  QDialog::done(resultat);
}

ResultatConnexionGoogle ConnexionGoogle(QWidget* parent) {
  GoogleServices::Etat& etat = GoogleServices::Module();
  if (ReglagesInstallation::Valeur(QStringLiteral("GoogleClientId")).trimmed().isEmpty())
    return {IssueConnexionGoogle::SansIdentifiant, kSansIdentifiantGoogle};
  // Emptied before the window opens: a value left by an earlier sign-in would otherwise be taken
  // for the answer to this one.
  etat.CodeAutorisationGoogle.clear();
  etat.ErreurConsentementGoogle.clear();
  etat.FenetreGoogleFermee = false;
  {
    // The block destroys the window, and with it the consent leg, before the exchange starts.
    Form2 fenetre(parent);
    fenetre.exec();
  }
  const QString code = etat.CodeAutorisationGoogle;
  // The shared state decides the outcome, not the dialog's result: a code goes on to the exchange,
  // "access_denied" is a refusal, another error a failure, and nothing at all means the window was
  // closed before an answer.
  if (code.isEmpty()) {
    if (etat.ErreurConsentementGoogle == u"access_denied") return {IssueConnexionGoogle::Refusee, kConnexionRefusee};
    if (!etat.ErreurConsentementGoogle.isEmpty())
      return {IssueConnexionGoogle::Echouee,
              QStringLiteral("La connexion à Google a échoué : Google a répondu « %1 ».").arg(etat.ErreurConsentementGoogle)};
    return {IssueConnexionGoogle::Abandonnee,
            QStringLiteral("La connexion à Google n'a pas abouti : la fenêtre a été fermée avant la réponse de Google.")};
  }
  // The code is not passed as an argument: it has to stay in the shared state until this call
  // returns.
  const bool obtenu = JetonAttendu(false);
  // A code is good once: it is never sent again.
  etat.CodeAutorisationGoogle.clear();
  if (!obtenu)
    return {IssueConnexionGoogle::Echouee,
            QStringLiteral("La connexion à Google a échoué : Google n'a pas accepté le code de connexion.")};
  etat.ReconnexionSignalee = false;
  return {IssueConnexionGoogle::Reussie, kConnexionReussie};
}
