/*
 * Runs the life of the access server: start-up checks, turning the polling loop on and off, and
 * the access address given to a user. Demarrer fills the shared FormRemote state from the
 * installation settings and the saved parameters, and the other methods work on that state. A
 * witness file beside the database tells other machines that a server is running; it is written
 * when the service starts and removed only if it names this user and machine. Changes of session
 * or user rebuild the address and save it.
 */
#include "remote/ServeurRemote.h"

#include "core/Ansi.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/ReglagesInstallation.h"
#include "platform/Environnement.h"
#include "platform/RegistreProcessus.h"
#include "remote/BoucleInterrogation.h"
#include "remote/FormRemote.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModSysteme.h"
#include "remote/RelaisHttp.h"

#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <fcntl.h>
#include <unistd.h>

namespace remote {

namespace {

const QString kNomParametres = QStringLiteral("ParamWebAcces.txt");

int InstancesTelvane() {
  int nombre = 0;
  for (const RegistreProcessus::Entree& entree : RegistreProcessus::Entrees()) {
    if (entree.titre == kTitreProgramme) ++nombre;
  }
  return nombre;
}

// The file replaced whole, readable by its owner only from its creation.
bool EcrirePrive(const QString& chemin, const QString& texte) {
  // The mode given to open() counts only when the file is created; an existing file would keep its
  // wider permissions, so it is removed first.
  QFile::remove(chemin);
  const QByteArray octets = Ansi::Encoder(texte + QStringLiteral("\r\n"));
  const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ecrit = ::write(fd, octets.constData(), size_t(octets.size())) == octets.size();
  // close() stands first in the test so that the descriptor is released even after a short or
  // failed write.
  return ::close(fd) == 0 && ecrit;
}

}  // namespace

ServeurRemote::ServeurRemote(FormRemote& etat, BoucleInterrogation& boucle) : m_etat(etat), m_boucle(boucle) {}

QString ServeurRemote::FichierParametres() {
  const QString dossier = Environnement::ProgramData().isEmpty() ? Environnement::AppData() : Environnement::ProgramData();
  return dossier + u'/' + kNomParametres;
}

QString ServeurRemote::FichierTemoin() const { return m_etat.Chemin() + u'/' + kNomTemoin; }

// Serves both as the text of the witness file and as the proof of ownership compared before its
// removal; a change of format would leave existing witnesses in place.
QString ServeurRemote::LigneTemoin() {
  return Environnement::UserName() + QStringLiteral(" - ") + Environnement::ComputerName();
}

// The user comes last, after "&util=", which Tester relies on to read the name back. Spaces become
// hyphens: "Jean Paul" gives "Jean-Paul".
QString ServeurRemote::AdresseAcces(const QString& utilisateur) const {
  QString util = utilisateur;
  util.replace(u' ', u'-');
  return m_etat.AdresseRelais + QStringLiteral("dnlclimain.php?page=") + m_etat.IDSession + QStringLiteral("&util=") +
         util;
}

bool ServeurRemote::Demarrer(const QString& ligneDeCommande) {
  // This process is recorded first: another one makes two.
  if (InstancesTelvane() >= 2) {
    AfficherMessage(kMessageInstanceUnique);
    m_etat.DemanderFin();
    return false;
  }
  // Needed before any access address is built, since AdresseAcces starts with it.
  m_etat.AdresseRelais = ReglagesInstallation::Valeur(QStringLiteral("AdresseRelais"));
  if (!VerifierBase()) return false;
  ChargerUtilisateurs();
  const QString parametres = FichierParametres();
  if (QFileInfo::exists(parametres)) {
    // Same order as EnregistrerParamWeb writes: folder, address, session id. value() gives an
    // empty text for a missing field, and an empty folder leaves the current one.
    const QStringList champs = Fichiers::LireFichier(parametres).split(u'|');
    if (!champs.value(0).isEmpty()) m_etat.DefinirChemin(champs.value(0));
    m_etat.URL = champs.value(1).replace(u' ', u'-');
    m_etat.IDSession = champs.value(2);
  } else {
    // The id comes before the address that contains it; the first user of the list, loaded above,
    // is the default.
    m_etat.IDSession = NouvelIdSession();
    m_etat.URL = AdresseAcces(m_etat.ListeUtil.value(0));
  }
  ChargerParametresSysteme();
  if (ligneDeCommande.contains(QLatin1String("/s"))) BasculerService();
  return true;
}

bool ServeurRemote::EnService() const { return m_boucle.EnService(); }

// Works as a switch, so callers that want a given state must test EnService first. Every check
// comes before the loop starts, and a refusal leaves the service stopped with no signal sent.
void ServeurRemote::BasculerService() {
  if (EnService()) {
    m_boucle.Arreter();
    m_etat.Etat = kEtatArret;
    SupprimerTemoinPropre();
    Q_EMIT ServiceModifie(false);
    return;
  }
  if (const auto refus = RefusAdresseRelais(m_etat.AdresseRelais,
                                            ReglagesInstallation::Valeur(QStringLiteral("RelaisHttpAutorise")) == u"1")) {
    AfficherMessage(*refus);
    return;
  }
  if (QUrl(m_etat.AdresseRelais).scheme() == u"http") {
    // Static, so the clear-text warning is logged once per run, not at each start of the service.
    static bool dit = false;
    if (!dit) {
      dit = true;
      Logs::LogErreur(QStringLiteral("ServeurRemote.BasculerService"), 0,
                      QStringLiteral("Le site relais est joint en clair (http) : ") + m_etat.AdresseRelais);
    }
  }
  // One attempt to reopen the base; its outcome is read from BaseOK again, not from the returned
  // value.
  if (m_etat.BaseOK == u"0") (void)OuvrirBase();
  if (m_etat.BaseOK == u"0") {
    AfficherMessage(kMessageBaseNonRetablie);
    return;
  }
  const QString temoin = FichierTemoin();
  if (QFileInfo::exists(temoin)) {
    const QString question = QStringLiteral("Un serveur Web Access est déjà lancé sur cette base de données (") +
                             Fichiers::LireFichier(temoin) + QStringLiteral("), confirmez-vous le lancement ?");
    // Style 1 offers OK and Annuler; any answer but OK gives up the start and leaves the other
    // server's witness as it is.
    if (AfficherMessage(question, 1) != Reponse::Ok) return;
  }
  m_boucle.Demarrer();
  m_etat.Etat = kEtatMarche;
  (void)Fichiers::EcrireFichier(temoin, LigneTemoin(), 0);
  Q_EMIT ServiceModifie(true);
}

void ServeurRemote::SupprimerTemoinDuPoste(const QString& dossier) {
  const QString temoin = dossier + u'/' + kNomTemoin;
  // Another server's witness names a live server elsewhere: it stays.
  if (QFileInfo::exists(temoin) && Fichiers::LireFichier(temoin) == LigneTemoin()) QFile::remove(temoin);
}

void ServeurRemote::SupprimerTemoinPropre() { SupprimerTemoinDuPoste(m_etat.Chemin()); }

void ServeurRemote::EnregistrerParamWeb() {
  (void)EcrirePrive(FichierParametres(), m_etat.Chemin() + u'|' + m_etat.URL + u'|' + m_etat.IDSession);
}

void ServeurRemote::NouvelIdentifiant() {
  m_etat.IDSession = NouvelIdSession();
  // The "system" user stands in until someone is chosen; EnvoyerInvitation refuses an address that
  // still carries it.
  m_etat.URL = AdresseAcces(QStringLiteral("system"));
  AfficherMessage(kMessageNouvelId);
  EnregistrerParamWeb();
}

void ServeurRemote::ChoisirUtilisateur(int index) {
  if (index < 0 || index >= m_etat.ListeUtil.size()) return;
  m_etat.URL = AdresseAcces(m_etat.ListeUtil.at(index));
  // value() gives an empty address when the list of e-mails is shorter than the list of users.
  EmailUtilChoisi = m_etat.ListeEmails.value(index).trimmed();
  EnregistrerParamWeb();
}

QString ServeurRemote::MessageCopie() const { return kMessageCopie + CodeAcces(m_etat.URL); }

void ServeurRemote::Tester() {
  // Tested first because BasculerService would stop a service already running.
  if (!EnService()) BasculerService();
  // The 6 is the length of "&util=", so the name begins right after it.
  const QString utilisateur = m_etat.URL.mid(m_etat.URL.indexOf(QLatin1String("&util=")) + 6);
  AfficherMessage(QStringLiteral("Le code d'accès pour l'utilisateur ") + utilisateur + QStringLiteral(" est : ") +
                  CodeAcces(m_etat.URL) + QStringLiteral("\r\nVeuillez valider pour accéder à l'émulateur"));
  QString emulateur = m_etat.URL;
  // Only the page name changes; the session id and the user stay in the address.
  emulateur.replace(QLatin1String("dnlclimain"), QLatin1String("simulation"));
  LanceurCourant().OuvrirAvecBureau(emulateur);
}

QUrl ServeurRemote::AdresseInvitation() const {
  QUrl adresse;
  adresse.setScheme(QStringLiteral("mailto"));
  adresse.setPath(EmailUtilChoisi);
  QUrlQuery requete;
  // The body holds the access address, itself with an "&": encoded as %26 it stays in the text,
  // where a bare one would begin a new field of the mailto link.
  const auto encoder = [](const QString& texte) { return QString::fromLatin1(QUrl::toPercentEncoding(texte)); };
  requete.setQueryItems({{QStringLiteral("subject"), encoder(QStringLiteral("Adresse URL Brennix"))},
                         {QStringLiteral("body"),
                          encoder(QStringLiteral("Afin de vous connecter veuillez vous rendre à l'adresse : \r\n") +
                                  m_etat.URL + QStringLiteral("\r\n\r\npuis saisir le code ") + CodeAcces(m_etat.URL))}});
  adresse.setQuery(requete.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return adresse;
}

bool ServeurRemote::EnvoyerInvitation() {
  if (m_etat.URL.contains(QLatin1String("=system"))) {
    AfficherMessage(kMessageChoisirUtilisateur);
    return false;
  }
  EnregistrerParamWeb();
  LanceurCourant().OuvrirAvecBureau(AdresseInvitation().toString(QUrl::FullyEncoded));
  return true;
}

void ServeurRemote::Quitter() {
  // Unlike BasculerService, this neither changes the displayed state nor sends ServiceModifie.
  if (EnService()) m_boucle.Arreter();
  SupprimerTemoinPropre();
}

}  // namespace remote
