/*
 * Tests a POP3 account step by step and reports progress as text through signals, next to small
 * helpers for default ports and log headings. Demarrer prepares the client, then Lancer runs one
 * task at a time and hands its result to the next step: connection, login, message count, closing.
 * A failed connection or login goes straight to Finir, which emits Fin with the verdict. The steps
 * share the client, the TLS choice and the running flag.
 */
#include "settings/CompteMessagerie.h"

#include "core/ContexteEcrans.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "mail/ReleveurPop3.h"
#include "platform/courrier/ClientPop3.h"

#include <curl/curl.h>

namespace CompteMessagerie {

namespace {
const QString kFin = QStringLiteral("\r\n");
}

// Swaps only the default port of the other mode or an empty one: with TLS on, "110" gives "995",
// but "2110" stays as typed.
QString PortPop3(bool tls, const QString& port) {
  if (tls && (port == u"110" || port.isEmpty())) return QStringLiteral("995");
  if (!tls && (port == u"995" || port.isEmpty())) return QStringLiteral("110");
  return port;
}

// Same rule for sending; 587 is kept in both modes.
QString PortSmtp(bool tls, const QString& port) {
  if (tls && (port == u"25" || port.isEmpty())) return QStringLiteral("465");
  if (!tls && (port == u"465" || port.isEmpty())) return QStringLiteral("25");
  return port;
}

QString EnTeteTest() { return QString(34, u' ') + QStringLiteral("[x] "); }
QString EnTeteEnvoi() { return QString(14, u' ') + QStringLiteral("[x]"); }

TestPop3::TestPop3(QObject* parent) : QObject(parent) {}

TestPop3::~TestPop3() = default;

// False means that nothing started and no signal was sent. During a run it returns true and
// ignores the new account. Fin can come before this returns, when the first task cannot start, so
// signals must be connected beforehand.
bool TestPop3::Demarrer(const CompteSaisi& compte) {
  if (m_enCours) return true;
  const QString& serveur = compte.serveur;
  if (serveur.isEmpty()) return false;
  const QString& port = compte.port;
  const QString& utilisateur = compte.utilisateur;
  const ReglagesReception& reglages = ReglagesReception::Courants();
  Courrier::ParametresPop3 parametres;
  parametres.hote = serveur;
  bool lu = false;
  const int numero = port.toInt(&lu);
  // "abc", "0" or "70000" all become 0, while the log below still shows the text as typed.
  parametres.port = lu && numero > 0 && numero < 65536 ? numero : 0;
  m_tls = compte.tls;
  parametres.chiffrement = Courrier::ChiffrementPour(m_tls, parametres.port, reglages.portsTlsImplicite,
                                                     Contexte::Parametres().pop3Clair);
  parametres.utilisateur = utilisateur;
  parametres.motDePasse = DeprotegerParametre(compte.motDePasse);
  parametres.optionsLogin = reglages.optionsLogin;
  parametres.fichierAutorites = compte.fichierAutorites;
  parametres.delaiConnexionMs = reglages.delaiConnexionMs;
  parametres.delaiReponseS = reglages.delaiReponseS;
  parametres.delaiSondeMs = reglages.delaiSondeMs;
  m_client = reglages.fabrique ? reglages.fabrique() : Courrier::CreerClientPop3();
  m_client->Configurer(parametres);
  // Set before Lancer, which may reach Finir within the same call; set afterwards, the flag would
  // stay true and block later tests.
  m_enCours = true;
  m_reussi = false;
  Q_EMIT Ajouter(QStringLiteral("Connexion : ") + kFin);
  Q_EMIT Ajouter(QStringLiteral("Serveur : ") + serveur + kFin);
  Q_EMIT Ajouter(QStringLiteral("Port : ") + port + kFin);
  Q_EMIT Ajouter(QStringLiteral("Vérification de la d'une connexion au serveur") + kFin);
  m_utilisateur = utilisateur;
  Lancer(m_client->VerifierConnexion(), &TestPop3::ApresConnexion);
  return true;
}

void TestPop3::Lancer(Courrier::TachePop3* tache, void (TestPop3::*suite)(const Courrier::ResultatPop3&)) {
  if (!tache) {
    // Without a task the chain still moves on, with a default result, so that Fin is still
    // emitted.
    Courrier::ResultatPop3 echec;
    (this->*suite)(echec);
    return;
  }
  tache->setParent(this);
  // Connected before the start, so that a task finishing at once is not missed.
  connect(tache, &Courrier::TachePop3::Finie, this, [this, tache, suite] {
    const Courrier::ResultatPop3 resultat = tache->Resultat();
    // The task is still emitting its signal here, hence the deferred deletion and the result
    // copied first.
    tache->deleteLater();
    (this->*suite)(resultat);
  });
  if (!tache->Demarrer()) {
    const Courrier::ResultatPop3 resultat = tache->Resultat();
    tache->deleteLater();
    (this->*suite)(resultat);
  }
}

void TestPop3::ApresConnexion(const Courrier::ResultatPop3& resultat) {
  // The server answered but offers no STLS while TLS is off: the login is
  // not sent in clear.
  if (!m_tls && resultat.codeCurl == CURLE_USE_SSL_FAILED) {
    Courrier::ResultatPop3 refus = resultat;
    // Forced to false because ApresSession would otherwise go on to count messages; the curl code
    // is kept, as it selects the extra sentence there.
    refus.ok = false;
    return ApresSession(refus);
  }
  // A server reached whose certificate is not trusted is not an address
  // or port to check.
  if (resultat.nombre != 1 && Courrier::EstEchecCertificat(resultat.codeCurl)) {
    // Must come before the general failure below, which would also match and blame the address or
    // port.
    Q_EMIT Remplacer(Courrier::TexteEchecCertificat(resultat.codeCurl, resultat.erreur) + kFin);
    return Finir(false);
  }
  // The check answers 1 when the server could be reached.
  if (!resultat.ok || resultat.nombre != 1) {
    Q_EMIT Remplacer(QStringLiteral("Connexion au serveur en échec") + kFin +
                     QStringLiteral("Veuillez vérifier l'adresse et le port de votre serveur POP") + kFin);
    return Finir(false);
  }
  Q_EMIT Remplacer(QStringLiteral("Connexion au serveur réussie") + kFin);
  Q_EMIT Ajouter(QStringLiteral("USER : ") + m_utilisateur + kFin);
  Q_EMIT Ajouter(kMotDePasseMasque + kFin);
  Q_EMIT Ajouter(QStringLiteral("Vérification de l'authentification") + kFin);
  Lancer(m_client->OuvrirSession(), &TestPop3::ApresSession);
}

void TestPop3::ApresSession(const Courrier::ResultatPop3& resultat) {
  if (!resultat.ok) {
    QString texte = QStringLiteral("Echec d'authentification") + kFin +
                    QStringLiteral("Veuillez vérifier votre nom d'utilisateur et votre mot de passe de connexion à "
                                   "votre serveur POP") +
                    kFin;
    // TLS off and no STLS offered: the login was never sent.
    if (!m_tls && resultat.codeCurl == CURLE_USE_SSL_FAILED) texte += kSansChiffrement + kFin;
    Q_EMIT Remplacer(texte);
    return Finir(false);
  }
  Q_EMIT Remplacer(QStringLiteral("Authentification réussie") + kFin);
  Lancer(m_client->NombreMessages(), &TestPop3::ApresNombre);
}

void TestPop3::ApresNombre(const Courrier::ResultatPop3& resultat) {
  // A negative count is shown as 0.
  Q_EMIT Ajouter(QStringLiteral("Nombre emails dans la boite : ") + QString::number(std::max<qint64>(resultat.nombre, 0)) +
                 kFin);
  Q_EMIT Ajouter(QStringLiteral("Les paramètres POP sont bien configurés"));
  // Settled before closing: ApresFermeture ignores its own result and reports this one.
  m_reussi = true;
  Lancer(m_client->FermerSession(), &TestPop3::ApresFermeture);
}

void TestPop3::ApresFermeture(const Courrier::ResultatPop3&) { Finir(m_reussi); }

void TestPop3::Finir(bool reussi) {
  // Cleared before the signal, so that a slot of Fin can start another test at once.
  m_enCours = false;
  Q_EMIT Fin(reussi);
}

}  // namespace CompteMessagerie
