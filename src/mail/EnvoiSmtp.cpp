// The SMTP channel: the account settings (those of the settings dialog while
// it is loaded), the server behind a local tunnel, the checks the dialog
// shows, then the message built by the mail layer and sent in a worker
// thread while the program's events keep running.

#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/ProtectionParametres.h"
#include "mail/AdressesEnvoi.h"
#include "mail/ConfigStunnel.h"
#include "mail/DialogueParametres.h"
#include "mail/ModEmails.h"
#include "mail/ReglagesEnvoi.h"
#include "platform/Environnement.h"
#include "platform/courrier/ClientPop3.h"
#include "platform/courrier/ClientSmtp.h"
#include "platform/courrier/MessageSortant.h"
#include "platform/courrier/PorteEnvoi.h"

#include <QScopeGuard>
#include <QTemporaryFile>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString kLieu = QStringLiteral("EvoyerSMTP");

using Courrier::ParametresSmtp;

void Debug(const QString& etape, const QString& detail) { Logs::LogDebug(kLieu, etape, detail); }

void DefinirTexte(const char* nom, const QString& texte) {
  if (ChampParametre* champ = Principale::Champ(QString::fromLatin1(nom))) champ->texte = texte;
}

QString Parametre(const char* nom) { return Principale::Texte(QString::fromLatin1(nom)); }

// The account of the settings; nullopt (logged unless signaler is false)
// when a number is none.
std::optional<ParametresSmtp> Compte(bool signaler = true) {
  const ReglagesEnvoi& reglages = ReglagesEnvoi::Courants();
  ParametresSmtp p;
  p.fichierAutorites = reglages.fichierAutorites;
  p.delaiConnexionMs = reglages.delaiConnexionMs;
  p.delaiReponseS = reglages.delaiReponseS;
  p.delaiLenteurS = reglages.delaiLenteurS;
  p.utilisateur = Parametre("CodeUtilisateurOut");
  if (p.utilisateur.isEmpty()) p.utilisateur = Parametre("CodeUtilisateur");
  // Passwords stay in memory only, in the clear for the length of the send.
  p.motDePasse = DeprotegerParametre(Parametre("MotDePasseOut"));
  if (p.motDePasse.isEmpty()) p.motDePasse = DeprotegerParametre(Parametre("MotDePasse"));
  bool nombre = false;
  const int auth = Parametre("CDOAuth").trimmed().toInt(&nombre);
  if (!nombre) {
    if (signaler)
      Debug(QStringLiteral("Paramètres SMTP"), QStringLiteral("CDOAuth n'est pas un nombre : ") + Parametre("CDOAuth"));
    return std::nullopt;
  }
  p.authentifier = auth != 0;
  return p;
}

enum class Serveur { Pret, Echec };

// The holders of the account that the settings dialog's typed values stand
// in for while a send reads them.
struct CompteTenu {
  QList<std::pair<ChampParametre*, ChampParametre>> champs;
  QString autorites;

  static CompteTenu Sauver() {
    CompteTenu tenu;
    for (const char* nom : {"CDOAuth", "MotDePasseOut", "CodeUtilisateurOut", "SMTP", "PorSMTP", "UseSSL"})
      if (ChampParametre* champ = Principale::Champ(QString::fromLatin1(nom))) tenu.champs.append({champ, *champ});
    tenu.autorites = ReglagesEnvoi::Courants().fichierAutorites;
    return tenu;
  }
  void Restaurer() const {
    for (const auto& [champ, valeur] : champs) *champ = valeur;
    ReglagesEnvoi::Courants().fichierAutorites = autorites;
  }
};

// Step of the server: the settings, or the real server behind the tunnel,
// which then replaces the tunnel in the saved settings.
Serveur ChoisirServeur(ParametresSmtp& p) {
  const QString hote = Parametre("SMTP");
  // The server the settings name.
  const auto direct = [&] {
    p.hote = hote;
    p.port = Parametre("PorSMTP");
    p.useSsl = Principale::Coche(QStringLiteral("UseSSL")) == 1;
    if (Courrier::PortValide(p.port) != 0) return Serveur::Pret;
    Debug(QStringLiteral("Paramètres SMTP"), QStringLiteral("PorSMTP n'est pas un port : ") + p.port);
    return Serveur::Echec;
  };
  if (hote != u"127.0.0.1") return direct();
  const ResultatTunnel tunnel =
      ConfigStunnel::Lire(ConfigStunnel::Fichier(Principale::CheminInitial), Parametre("PorSMTP"));
  // No tunnel set up for that port: a server on this machine, like any other.
  if (tunnel.etat == LectureTunnel::Absent) return direct();
  if (tunnel.etat == LectureTunnel::Invalide || Courrier::PortValide(tunnel.serveur.port) == 0) {
    Debug(QStringLiteral("Tunnel"), QStringLiteral("Ligne connect sans serveur et port valides dans ") +
                                        ConfigStunnel::Fichier(Principale::CheminInitial));
    return Serveur::Echec;
  }
  p.hote = tunnel.serveur.hote;
  p.port = QString::number(Courrier::PortValide(tunnel.serveur.port));
  p.useSsl = true;
  if (!Courrier::VerifierConnexion(p).ok) {
    ModEmails::Signaler(kLieu, QStringLiteral("Vérifier l'adresse du serveur SMTP."));
    return Serveur::Echec;
  }
  DefinirTexte("SMTP", p.hote);
  DefinirTexte("PorSMTP", p.port);
  if (ChampParametre* ssl = Principale::Champ(QStringLiteral("UseSSL"))) ssl->coche = 1;
  EnregistrerParametres();
  return Serveur::Pret;
}

// The checks the settings dialog shows in its log box.
bool VerifierPourLeDialogue(const ParametresSmtp& p) {
  DialogueParametres::Ajouter(QStringLiteral("Etablissement d'une connexion avec le serveur"));
  const Courrier::ResultatSmtp connexion = Courrier::VerifierConnexion(p);
  if (!connexion.ok && Courrier::EstEchecCertificat(connexion.codeCurl)) {
    DialogueParametres::Ajouter(Courrier::TexteEchecCertificat(connexion.codeCurl, connexion.texteErreur));
    return false;
  }
  if (!connexion.ok) {
    DialogueParametres::Ajouter(QStringLiteral("Echec de la connexion avec le serveur SMTP."));
    DialogueParametres::Ajouter(QStringLiteral("Veuillez vérifier l'adresse et le port du serveur."));
    return false;
  }
  DialogueParametres::Remplacer(QStringLiteral("Connexion avec le serveur SMTP réussie"));
  if (!p.authentifier) return true;
  DialogueParametres::Ajouter(QStringLiteral("Authentification de l'utilisateur"));
  if (!Courrier::VerifierLogin(p).ok) {
    DialogueParametres::Remplacer(QStringLiteral("Echec de l'authentification."));
    DialogueParametres::Ajouter(
        QStringLiteral("Veuillez vérifier le nom d'utilisateur et le mot de passe de connexion au serveur SMTP."));
    return false;
  }
  DialogueParametres::Remplacer(QStringLiteral("Authentification réussie"));
  return true;
}

// The body from its <HTML> tag on, when it has one in upper case.
QString CorpsDepuisHtml(const QString& html) {
  const qsizetype debut = html.indexOf(QStringLiteral("<HTML>"));
  return debut > 0 ? html.mid(debut) : html;
}

// The message of the routine's texts; nullopt once the failing step is logged.
// signaler false: a failure is neither shown nor logged (a message built
// ahead, which the send itself builds again when it fails).
std::optional<Courrier::MessageSortant> Message(const QString& expediteur, const QString& destinataires,
                                                const QString& sujet, const QString& html,
                                                const QString& piecesJointes, const QString& copies,
                                                const QString& copiesCachees, bool hautePriorite,
                                                bool accuseReception, bool accuseLecture, bool signaler = true) {
  Courrier::MessageSortant m;
  m.html = CorpsDepuisHtml(html);
  // Mail clients and filters expect the text beside the page.
  m.texte = Systeme::HtmlVersTexte(m.html).trimmed();
  m.sujet = sujet;
  m.sujet.replace(QChar(u'\0'), u' ');
  m.expediteur = AdressesEnvoi::BoiteExpediteur(expediteur);
  if (!AdressesEnvoi::AdresseValide(m.expediteur.adresse)) {
    if (!signaler) return std::nullopt;
    ModEmails::StatutInteractif(QStringLiteral("Echec du chargement du MIME."));
    Debug(QStringLiteral("chargement MIME"), QStringLiteral("Adresse d'expéditeur invalide : ") + expediteur);
    return std::nullopt;
  }
  const auto a = AdressesEnvoi::BoitesA(destinataires);
  if (!a) {
    if (signaler) Debug(QStringLiteral("chargement destinataires"), destinataires);
    return std::nullopt;
  }
  m.a = *a;
  if (!copies.isEmpty() && copies.contains(u'@')) {
    const auto cc = AdressesEnvoi::BoitesCopie(copies);
    if (!cc) return Debug(QStringLiteral("chargement Copie"), copies), std::nullopt;
    m.copies = *cc;
  }
  if (!copiesCachees.isEmpty() && copiesCachees.contains(u'@')) {
    const auto cci = AdressesEnvoi::BoitesCopie(copiesCachees);
    if (!cci) return Debug(QStringLiteral("chargement CCi"), copiesCachees), std::nullopt;
    m.copiesCachees = *cci;
  }
  for (const QString& piece : piecesJointes.split(u';'))
    if (!piece.trimmed().isEmpty()) m.piecesJointes << piece.trimmed();
  m.hautePriorite = hautePriorite;
  if (accuseReception) m.accuseReception = expediteur;
  if (accuseLecture) m.accuseLecture = expediteur;
  m.date = Horloge::Maintenant();
  return m;
}

// The account of a server named in the settings, read without a word; the
// local tunnel (whose set-up may check and save the settings) and an invalid
// port give none.
std::optional<ParametresSmtp> CompteDirect() {
  auto compte = Compte(false);
  if (!compte) return std::nullopt;
  if (Parametre("SMTP") == u"127.0.0.1" &&
      ConfigStunnel::Lire(ConfigStunnel::Fichier(Principale::CheminInitial), Parametre("PorSMTP")).etat !=
          LectureTunnel::Absent)
    return std::nullopt;
  compte->hote = Parametre("SMTP");
  compte->port = Parametre("PorSMTP");
  compte->useSsl = Principale::Coche(QStringLiteral("UseSSL")) == 1;
  if (Courrier::PortValide(compte->port) == 0) return std::nullopt;
  return compte;
}

bool MemeCompte(const ParametresSmtp& a, const ParametresSmtp& b) {
  return a.hote == b.hote && a.port == b.port && a.useSsl == b.useSsl && a.authentifier == b.authentifier &&
         a.utilisateur == b.utilisateur && a.motDePasse == b.motDePasse && a.fichierAutorites == b.fichierAutorites &&
         a.delaiConnexionMs == b.delaiConnexionMs && a.delaiReponseS == b.delaiReponseS &&
         a.delaiLenteurS == b.delaiLenteurS;
}

// A transfer no send takes: it ends without delivering, alone (a transfer
// still connecting may take a moment to notice).
void Abandonner(std::unique_ptr<Courrier::TacheEnvoi> tache) {
  if (!tache) return;
  tache->Annuler();
  Courrier::LaisserFinir(std::move(tache));
}

// A message built ahead for the send about to come, with the texts it was
// built from; its transfer already started on the account of that moment,
// its end held at its gate until the send opens it. One at most; every send
// takes it out, used or not.
struct MessagePrepare {
  QString expediteur;
  QString destinataires;
  QString sujet;
  QString html;
  Courrier::MessageSortant message;
  QByteArray octets;
  ParametresSmtp compte;
  std::unique_ptr<Courrier::TacheEnvoi> tache;
};

std::optional<MessagePrepare>& Prepare() {
  // Never destroyed: a transfer still held there when the program ends is
  // cut with the process (nothing delivered), not waited for after the
  // application is gone.
  static auto* prepare = new std::optional<MessagePrepare>;
  return *prepare;
}

void Oublier(std::optional<MessagePrepare> prepare) {
  if (prepare) Abandonner(std::move(prepare->tache));
}

// The message built ahead, when it is the one these texts build now: the
// same texts, nothing beside them (copy, attachment, priority, receipt) and
// the same second, so its Date header is the one building it now would give.
std::optional<MessagePrepare> PrepareValable(const QString& expediteur, const QString& destinataires,
                                             const QString& sujet, const QString& html, const QString& piecesJointes,
                                             const QString& copies, const QString& copiesCachees, bool hautePriorite,
                                             bool accuseReception, bool accuseLecture) {
  std::optional<MessagePrepare> prepare = std::exchange(Prepare(), std::nullopt);
  if (!prepare) return std::nullopt;
  const bool seuls = piecesJointes.isEmpty() && copies.isEmpty() && copiesCachees.isEmpty() && !hautePriorite &&
                     !accuseReception && !accuseLecture;
  const bool memesTextes = prepare->expediteur == expediteur && prepare->destinataires == destinataires &&
                           prepare->sujet == sujet && prepare->html == html;
  const bool memeSeconde = prepare->message.date.toSecsSinceEpoch() == Horloge::Maintenant().toSecsSinceEpoch();
  if (!seuls || !memesTextes || !memeSeconde) {
    Oublier(std::move(prepare));
    return std::nullopt;
  }
  return prepare;
}

}  // namespace

void OublierEmailPrepare() { Oublier(std::exchange(Prepare(), std::nullopt)); }

void PreparerSMTP(const QString& expediteur, const QString& destinataires, const QString& sujet, const QString& html) {
  OublierEmailPrepare();
  auto message = Message(expediteur, destinataires, sujet, html, QString(), QString(), QString(), false, false, false,
                         false);
  // Only a message built in memory is kept: one that reads files is built
  // at its send, from the files as they are then.
  if (!message || !Courrier::SansFichiers(*message)) return;
  MessagePrepare prepare{expediteur, destinataires, sujet, html, std::move(*message), {}, {}, {}};
  if (!Courrier::ConstruireMimeEnMemoire(prepare.message, prepare.octets).ok) return;
  // Its transfer starts now on a server named in the settings (the settings
  // dialog, which shows its own checks before a send, starts none): it
  // connects and hands out the message while the send before it ends, and
  // delivers nothing before its own send opens its gate.
  if (const auto compte = CompteDirect(); compte && !DialogueParametres::Charge()) {
    prepare.compte = *compte;
    prepare.tache.reset(Courrier::TacheEnvoi::Envoi(prepare.compte, prepare.message.expediteur.adresse,
                                                    Courrier::DestinatairesEnveloppe(prepare.message), prepare.octets));
    prepare.tache->RetenirLaFin();
    prepare.tache->Demarrer();
  }
  Prepare() = std::move(prepare);
}

bool EvoyerSMTP(const QString& expediteur, const QString& destinataires, const QString& sujet, const QString& html,
                const QString& piecesJointes, const QString& copies, const QString& copiesCachees, bool hautePriorite,
                bool accuseReception, bool accuseLecture, const SuiviRemise& suivi) {
  std::optional<MessagePrepare> prepare = PrepareValable(expediteur, destinataires, sujet, html, piecesJointes, copies,
                                                        copiesCachees, hautePriorite, accuseReception, accuseLecture);
  // A send that stops before taking the transfer started ahead leaves it
  // to end alone, without waiting on it.
  const auto abandon = qScopeGuard([&prepare] {
    if (prepare) Abandonner(std::move(prepare->tache));
  });
  const bool dialogue = DialogueParametres::Charge();
  // The account typed in the settings dialog is tried for this send only:
  // the holders get their values back once the account has been read.
  std::optional<CompteTenu> tenu;
  if (dialogue) {
    DialogueParametres::ViderJournal();
    DialogueParametres::Ajouter(QStringLiteral("Affectation CDO"));
    tenu = CompteTenu::Sauver();
    DialogueParametres::CopierCompte();
  }
  auto compte = Compte();
  const bool serveur = compte && ChoisirServeur(*compte) == Serveur::Pret;
  if (tenu) tenu->Restaurer();
  if (!serveur) return false;
  ParametresSmtp& p = *compte;
  if (dialogue && !VerifierPourLeDialogue(p)) return false;

  const auto message = prepare ? std::optional(std::move(prepare->message))
                               : Message(expediteur, destinataires, sujet, html, piecesJointes, copies, copiesCachees,
                                         hautePriorite, accuseReception, accuseLecture);
  if (!message) return false;
  // A message that reads no file is built at once in memory (small, no file
  // made and removed per mail), or was built so ahead; one with attachments
  // or local pictures is built in a worker thread into a file, streamed from
  // there.
  QTemporaryFile fichier(Environnement::Temp() + QStringLiteral("/envoi-XXXXXX.eml"));
  QByteArray octets;
  const bool enMemoire = Courrier::SansFichiers(*message);
  Courrier::ResultatMime mime;
  if (prepare) {
    octets = std::move(prepare->octets);
    mime.ok = true;
  } else if (enMemoire) {
    mime = Courrier::ConstruireMimeEnMemoire(*message, octets);
  } else {
    if (!fichier.open()) {
      ModEmails::StatutInteractif(QStringLiteral("Echec du chargement du MIME."));
      Debug(QStringLiteral("chargement MIME"), fichier.errorString());
      return false;
    }
    fichier.close();
    mime = Courrier::ConstruireMimeEnArrierePlan(*message, fichier.fileName());
  }
  if (!mime.ok) {
    if (mime.etape == Courrier::EtapeMime::Construction) {
      ModEmails::StatutInteractif(QStringLiteral("Erreur exécution de la tache HTML en EML"));
      Debug(QStringLiteral("execution tache"), mime.erreur);
    } else {
      ModEmails::StatutInteractif(QStringLiteral("Echec du chargement du MIME."));
      Debug(QStringLiteral("chargement MIME"), mime.erreur);
    }
    return false;
  }
  DialogueParametres::Remplacer(QStringLiteral("Tentative d'envoi"));

  // The transfer started ahead serves only on the account of now.
  std::unique_ptr<Courrier::TacheEnvoi> tache;
  if (prepare && prepare->tache && !dialogue && MemeCompte(p, prepare->compte)) tache = std::move(prepare->tache);
  if (prepare) Abandonner(std::move(prepare->tache));
  const bool dejaEnRoute = tache != nullptr;
  const QStringList enveloppe = Courrier::DestinatairesEnveloppe(*message);
  if (!tache)
    tache.reset(enMemoire ? Courrier::TacheEnvoi::Envoi(p, message->expediteur.adresse, enveloppe, octets)
                          : Courrier::TacheEnvoi::Envoi(p, message->expediteur.adresse, enveloppe, fichier.fileName()));
  // The caller's work runs while the message travels; its end waits for it.
  bool livrer = true;
  if (dejaEnRoute && !suivi.avantRemise) tache->RetenirLaFin().Ouvrir(true);
  if (suivi.avantRemise) {
    Courrier::PorteEnvoi& porte = tache->RetenirLaFin();
    tache->Demarrer();
    livrer = suivi.avantRemise();
    porte.Ouvrir(livrer);
  }
  if (livrer && suivi.pendantFin) {
    tache->Demarrer();
    suivi.pendantFin();
  }
  // Known at the server's answer to the message; the QUIT that follows
  // needs no one waiting.
  const Courrier::ResultatSmtp r = Courrier::AttendreResultat(*tache);
  Courrier::LaisserFinir(std::move(tache));
  if (r.authEnClair)
    Debug(QStringLiteral("Authentification"),
          QStringLiteral("Le serveur ne propose pas TLS : l'identification a circulé en clair"));
  if (!r.ok) {
    const bool connexion = r.echecConnexion;
    if (connexion && suivi.serveurInjoignable) suivi.serveurInjoignable(p.hote + u':' + p.port, r.texteErreur);
    ModEmails::StatutInteractif(connexion ? QStringLiteral("Echec de connexion SMTP.") : QStringLiteral("Echec de l'envoi."));
    Debug(connexion ? QStringLiteral("Echec de connexion SMTP") : QStringLiteral("Echec tache d'envoi 2"),
          r.texteErreur + QStringLiteral("\r\n") + r.transcription);
    return false;
  }
  DialogueParametres::Ajouter(QStringLiteral("Envoi OK"));
  return true;
}
