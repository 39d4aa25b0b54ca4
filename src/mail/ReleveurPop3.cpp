#include "mail/ReleveurPop3.h"

#include "core/BaseDonnees.h"
#include "core/Ecrans.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "core/ContexteEcrans.h"
#include "mail/ConfigStunnel.h"
#include "mail/FichiersPop3.h"
#include "mail/ModEmails.h"
#include "mail/StockageMessages.h"
#include "platform/courrier/MessageRecu.h"

#include <QFile>
#include <optional>
#include <QTimer>

using Courrier::ResultatPop3;
using Courrier::TachePop3;

ReglagesReception& ReglagesReception::Courants() {
  static ReglagesReception reglages;
  return reglages;
}

namespace {

const QString kFinLigne = QStringLiteral("\r\n");
const QString kLieu = QStringLiteral("LireMails");

int Port(const QString& texte) {
  bool nombre = false;
  const int port = texte.trimmed().toInt(&nombre);
  return nombre && port > 0 && port < 65536 ? port : 0;
}

}  // namespace

ReleveurPop3::ReleveurPop3(QString& pop3, QString& portPop, qint32& tailleMessage, QObject* parent)
    : QObject(parent), m_pop3(pop3), m_portPop(portPop), m_tailleMessage(tailleMessage) {}

// A run dropped halfway stores what it handed over.
ReleveurPop3::~ReleveurPop3() = default;

void ReleveurPop3::AttendreStockage() {
  if (m_stockage) m_stockage->Attendre();
}

void ReleveurPop3::Afficher(const QString& texte) {
  if (!m_interactif) return;
  Ecrans::Appeler(Ecrans::FormBasDePage::Nom, Ecrans::FormBasDePage::AfficherInfo, texte);
  Q_EMIT Info(texte);
}

// The message box in the interactive instance; in "Auto", where nobody
// would answer it, a debug record instead.
void ReleveurPop3::Signaler(const QString& texte) { ModEmails::Signaler(kLieu, texte); }

QString ReleveurPop3::Compteur() const {
  return QString::number(m_compteur) + u'/' + QString::number(m_aTraiter);
}

// ------------------------------------------------------------ tasks

void ReleveurPop3::Lancer(TachePop3* tache, const LigneTaches& ligne, std::function<void(const ResultatPop3&)> suite,
                          std::function<void()> demarree) {
  if (!tache) return Echouer(ligne.nonCree, ligne.issue);
  if (!tache->Demarrer()) {
    tache->deleteLater();
    return Echouer(ligne.nonDemarree, ligne.issue);
  }
  if (demarree) demarree();
  Suivre(tache, [this, tache, ligne, suite = std::move(suite)] {
    tache->deleteLater();
    if (tache->Statut() != TachePop3::StatutTermine) {
      NoterRaison(QString::fromUtf8(ligne.nonTerminee), tache->Resultat());
      return Echouer(ligne.nonTerminee, ligne.issue);
    }
    suite(tache->Resultat());
  });
}

// The user is told which step failed; the logs keep why (one message for a
// refused certificate and a refused password alike is not enough to mend it).
void ReleveurPop3::NoterRaison(const QString& etape, const ResultatPop3& resultat) {
  const QString raison = Courrier::RaisonEchec(resultat, m_parametres.hote, m_parametres.port);
  Logs::LogErreur(kLieu, resultat.codeCurl, etape + u' ' + raison);
  Logs::LogDebug(kLieu, QStringLiteral("Echec"), raison);
}

// fin once the task has ended; a task asked in advance may have ended already.
void ReleveurPop3::Suivre(TachePop3* tache, std::function<void()> fin) {
  if (tache->EstFinie())
    QTimer::singleShot(0, this, std::move(fin));
  else
    connect(tache, &TachePop3::Finie, this, std::move(fin));
}

void ReleveurPop3::Echouer(const char* texte, Issue issue) {
  if (issue != Issue::Silencieuse) Signaler(QString::fromUtf8(texte));
  if (issue == Issue::FinImmediate)
    Terminer();
  else
    Cloturer();
}

// ------------------------------------------------------------ steps 1 to 8

void ReleveurPop3::Demarrer() {
  if (QFile::exists(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"))) return Terminer();
  m_interactif = Principale::LigneDeCommande.isEmpty();
  Afficher(QStringLiteral("Emails (connect)"));

  const ReglagesReception& reglages = ReglagesReception::Courants();
  m_client = reglages.fabrique ? reglages.fabrique() : Courrier::CreerClientPop3();
  m_login = Principale::Texte(QStringLiteral("CodeUtilisateur"));
  m_motDePasse = DeprotegerParametre(Principale::Texte(QStringLiteral("MotDePasse")));
  m_parametres.utilisateur = m_login;
  m_parametres.motDePasse = m_motDePasse;
  m_parametres.optionsLogin = reglages.optionsLogin;
  m_parametres.fichierAutorites = reglages.fichierAutorites;
  m_parametres.delaiConnexionMs = reglages.delaiConnexionMs;
  m_parametres.delaiReponseS = reglages.delaiReponseS;
  m_parametres.delaiLenteurS = reglages.delaiLenteurS;
  m_parametres.delaiSondeMs = reglages.delaiSondeMs;
  m_pop3 = Principale::Texte(QStringLiteral("POP3"));
  m_portPop = Principale::Texte(QStringLiteral("PorPOP"));
  if (ChoisirServeur()) ApresServeur();
}

// Step 4. False when the run goes on only once the tunnel's target has
// answered.
bool ReleveurPop3::ChoisirServeur() {
  if (m_pop3 != u"127.0.0.1") {
    m_parametres.hote = m_pop3;
    m_parametres.port = Port(m_portPop);
    m_parametres.chiffrement = Courrier::ChiffrementPour(Contexte::Parametres().sslPop3, m_parametres.port,
                                                         ReglagesReception::Courants().portsTlsImplicite,
                                                         Contexte::Parametres().pop3Clair);
    if (m_parametres.chiffrement == Courrier::ChiffrementPop3::EnClair)
      Logs::LogDebug(kLieu, QStringLiteral("Chiffrement"),
                     QStringLiteral("Connexion POP3 sans chiffrement autorisée : le mot de passe passe en clair vers ") +
                         m_pop3);
    m_client->Configurer(m_parametres);
    return true;
  }
  const ResultatTunnel tunnel = ConfigStunnel::Lire(ConfigStunnel::Fichier(Principale::CheminInitial), m_portPop);
  if (tunnel.etat == LectureTunnel::Absent) {
    // No server: the session cannot open and says so.
    m_client->Configurer(m_parametres);
    return true;
  }
  if (tunnel.etat == LectureTunnel::Invalide || Port(tunnel.serveur.port) == 0) {
    Logs::LogDebug(kLieu, QStringLiteral("Tunnel"),
                   QStringLiteral("Ligne connect sans serveur et port valides dans ") +
                       ConfigStunnel::Fichier(Principale::CheminInitial));
    Signaler(QStringLiteral("Vérifier les paramètres du serveur POP3."));
    Terminer();
    return false;
  }
  m_pop3 = tunnel.serveur.hote;
  m_portPop = tunnel.serveur.port;
  Contexte::Parametres().sslPop3 = true;
  m_parametres.hote = m_pop3;
  m_parametres.port = Port(m_portPop);
  // The tunnel did the TLS for the old client: its target speaks TLS at once.
  m_parametres.chiffrement = Courrier::ChiffrementPop3::Implicite;
  m_client->Configurer(m_parametres);
  TachePop3* sonde = m_client->VerifierConnexion();
  const auto refus = [this] {
    Signaler(QStringLiteral("Vérifier les paramètres du serveur POP3."));
    Terminer();
  };
  if (!sonde || !sonde->Demarrer()) {
    if (sonde) sonde->deleteLater();
    refus();
    return false;
  }
  connect(sonde, &TachePop3::Finie, this, [this, sonde, refus] {
    sonde->deleteLater();
    if (sonde->Statut() != TachePop3::StatutTermine || sonde->Resultat().nombre != 1) return refus();
    if (ChampParametre* hote = Principale::Champ(QStringLiteral("POP3"))) hote->texte = m_pop3;
    if (ChampParametre* port = Principale::Champ(QStringLiteral("PorPOP"))) port->texte = m_portPop;
    EnregistrerParametres();
    ApresServeur();
  });
  return false;
}

// Steps 5 to 8.
void ReleveurPop3::ApresServeur() {
  if (Principale::EstInstanceAuto()) Ecrans::Cacher(Ecrans::Principale::Nom);
  m_cle = FichiersPop3::CleCompte(m_login, m_pop3);
  if (m_login.contains(u'@' + QLatin1String(kDomaineRecent), Qt::CaseInsensitive)) {
    m_parametres.utilisateur = QStringLiteral("recent:") + m_login;
    m_client->Configurer(m_parametres);
  }
  // One run per account, in this process or another (the interactive and
  // the background instance read the same mailbox and share its files).
  m_verrou = std::make_unique<QLockFile>(FichiersPop3::FichierVerrou(m_cle));
  m_verrou->setStaleLockTime(0);
  if (!m_verrou->tryLock(0)) {
    Logs::LogDebug(kLieu, QStringLiteral("Relevé refusé"),
                   QStringLiteral("Un relevé de ce compte est déjà en cours : ") + m_cle);
    m_verrou.reset();
    return Terminer();
  }
  m_nombre = -1;
  m_compteur = 0;
  m_depart = 0;
  m_trouve = false;
  m_limiteAge = Horloge::Maintenant().addDays(-31);
  QFile::remove(FichiersPop3::FichierLog(m_cle));
  OuvrirSession();
}

void ReleveurPop3::OuvrirSession() {
  static constexpr LigneTaches kLigne{
      "Erreur de l'ajout de l'ouverture d'une session POP3 à la liste des taches.",
      "Erreur de l'exécution de la tache : Ouverture Session pop3 (1).",
      "Erreur de l'exécution de la tache : Ouverture Session pop (2).", Issue::FinImmediate};
  Lancer(m_client->OuvrirSession(), kLigne, [this](const ResultatPop3&) {
    m_essais = 0;
    CompterMessages();
  });
}

// ------------------------------------------------------------ steps 9 to 13

// A request whose answer is a number, -1 when none: a task that cannot be
// queued, started or completed answers -1 too.
void ReleveurPop3::DemanderNombre(TachePop3* tache, std::function<void(qint64)> reponse) {
  if (!tache || !tache->Demarrer()) {
    if (tache) tache->deleteLater();
    QTimer::singleShot(0, this, [reponse] { reponse(-1); });
    return;
  }
  Suivre(tache, [tache, reponse] {
    tache->deleteLater();
    reponse(tache->Statut() == TachePop3::StatutTermine ? tache->Resultat().nombre : -1);
  });
}

void ReleveurPop3::CompterMessages() {
  DemanderNombre(m_client->NombreMessages(), [this](qint64 nombre) {
    ++m_essais;
    if (nombre != -1) {
      m_nombre = nombre;
      m_essais = 0;
      m_identifiants.clear();
      return ListerIdentifiants();
    }
    if (m_essais >= kEssais) {
      Signaler(QStringLiteral("Erreur récupération nombre mail dans la boite"));
      return Cloturer();
    }
    CompterMessages();
  });
}

void ReleveurPop3::ListerIdentifiants() {
  if (m_identifiants.size() == m_nombre) return ChoisirDepart();
  if (m_essais >= kEssais) {
    Signaler(QStringLiteral("Echec de récupération des messages") + kFinLigne +
             QStringLiteral("Vérifier la connexion internet."));
    return Cloturer();
  }
  static constexpr LigneTaches kLigne{"Erreur de l'ajout de la récupération des IDs à la liste des taches.",
                                      "Erreur de l'execution de la tache : Récupération des IDs.",
                                      "Erreur de l'execution de la tache : Récupération des IDs (2).",
                                      Issue::Cloture};
  TachePop3* tache = m_client->ListerIdentifiants();
  if (tache) {
    connect(tache, &TachePop3::Progression, this, [this](int pourcentage) {
      if (pourcentage == m_dernierPourcentage) return;
      m_dernierPourcentage = pourcentage;
      Afficher(QStringLiteral("Récupération IDs ") + QString::number(pourcentage) + QStringLiteral(" %") + kFinLigne);
    });
  }
  Lancer(tache, kLigne, [this](const ResultatPop3& r) {
    m_identifiants = r.identifiants;
    ++m_essais;
    ListerIdentifiants();
  });
}

void ReleveurPop3::ChoisirDepart() {
  Afficher(QStringLiteral("Recherche nouveaux mails") + kFinLigne);
  if (m_nombre == 0) {
    Afficher(QStringLiteral("Pas de mail") + kFinLigne);
    return Cloturer();
  }
  const QString fichier = FichiersPop3::FichierUidl(m_cle);
  if (QFile::exists(fichier)) {
    const qsizetype p =
        FichiersPop3::PositionConnue(FichiersPop3::LireUidl(fichier), FichiersPop3::Positions(m_identifiants));
    if (p >= 0) {
      m_trouve = true;
      if (p == m_identifiants.size() - 1) {
        Afficher(QStringLiteral("Pas de nouveau mail") + kFinLigne);
        return Cloturer();
      }
      m_depart = p + 1;
    }
  }
  m_aTraiter = m_nombre - m_depart;
  FichiersPop3::EcrireUidl(fichier, {});
  m_position = m_depart;
  m_stockage = std::make_unique<StockageReleve>(Principale::Chemin + u'/' + kNomFichierBase, fichier, m_identifiants);
  connect(m_stockage.get(), &StockageReleve::Traite, this, [this] {
    if (m_attendStockage && m_stockage->OctetsEnAttente() <= kOctetsEnAttenteMax) Poursuivre();
  });
  TraiterPosition();
}

// ------------------------------------------------------------ step 14

void ReleveurPop3::TraiterPosition() {
  if (m_position >= m_identifiants.size()) return FinDeBoucle();
  ++m_compteur;
  m_essais = 0;
  if (!m_trouve) return DemanderEntete();
  DemanderTaille();
}

void ReleveurPop3::DemanderEntete() {
  static constexpr LigneTaches kLigne{"Erreur de l'ajout de la récupération des entete à la liste des taches.",
                                      "Erreur de l'execution de la tache : Récupération entete.",
                                      "Erreur de l'execution de la tache : Récupération entete (2).",
                                      Issue::Cloture};
  Lancer(
      m_client->Entete(Identifiant()), kLigne,
      [this](const ResultatPop3& r) {
        const MessageRecu entete = MessageRecu::DepuisOctets(r.donnees);
        if (r.donnees.isEmpty() || !entete.EstCharge()) {
          Afficher(QStringLiteral("Erreur chargement entête") + kFinLigne);
          if (++m_essais >= kEssais) {
            Signaler(QStringLiteral("Echec de récupération entête (") + Compteur() + u')' + kFinLigne +
                     QStringLiteral("Vérifiez vote accès internet."));
            return Cloturer();
          }
          return DemanderEntete();
        }
        // A mail without a readable date counts as recent: the store drops it.
        if (entete.Date().isValid() && entete.Date() < m_limiteAge) {
          m_stockage->TropAncien(m_position);
          return Suivante();
        }
        m_essais = 0;
        DemanderTaille();
      },
      [this] { Afficher(QStringLiteral("Récupération entête (") + Compteur() + u')' + kFinLigne); });
}

void ReleveurPop3::DemanderTaille() {
  if (TachePop3* avance = Avance(); avance && m_essais == 0) {
    const auto recevoir = [this, avance] {
      RecevoirTaille(avance->Statut() == TachePop3::StatutTermine ? avance->Resultat().nombre : -1);
    };
    // Already there (the usual case): no turn of the event loop for it, the
    // loop turns once per message in Suivante.
    if (avance->EstFinie()) return recevoir();
    connect(avance, &TachePop3::Finie, this, recevoir);
    return;
  }
  DemanderNombre(m_client->Taille(Identifiant()), [this](qint64 taille) { RecevoirTaille(taille); });
}

void ReleveurPop3::RecevoirTaille(qint64 taille) {
  ++m_essais;
  if (taille != -1) {
    m_tailleMessage = qint32(qMin<qint64>(taille, std::numeric_limits<qint32>::max()));
    return Stocker();
  }
  if (m_essais >= kEssais) return Cloturer();
  DemanderTaille();
}

// Steps d and e.
void ReleveurPop3::Stocker() {
  Q_EMIT AvantMessage(int(m_position));
  if (m_tailleMessage >= kTailleMax) return Suivante();
  // Whether the database can take the message is asked by the store, in the
  // messages' order: here it would wait for the store's batch commits. A
  // message the database refuses is read again by the next run.
  m_essais = 0;
  DemanderMessage();
}

void ReleveurPop3::DemanderMessage() {
  const auto enCours = [this] { Afficher(QStringLiteral("Récupération Email (") + Compteur() + u')' + kFinLigne); };
  // The download asked in advance, when it came (first attempt only).
  if (TachePop3* avance = Avance(); avance && m_essais == 0 && avance->EstFinie() &&
                                    avance->Statut() == TachePop3::StatutTermine &&
                                    !avance->Resultat().donnees.isEmpty()) {
    const ResultatPop3 resultat = avance->Resultat();
    Abandonner(m_position + 1);
    enCours();
    return RecevoirMessage(resultat);
  }
  static constexpr LigneTaches kLigne{"", "", "", Issue::Silencieuse};
  Lancer(
      m_client->Message(Identifiant()), kLigne, [this](const ResultatPop3& r) { RecevoirMessage(r); }, enCours);
}

void ReleveurPop3::RecevoirMessage(const ResultatPop3& r) {
  if (r.donnees.isEmpty() || r.uidl != Identifiant()) {
    Afficher(QStringLiteral("Erreur chargement message") + kFinLigne);
    if (++m_essais >= kEssais) return Cloturer();
    return DemanderMessage();
  }
  Remettre(r);
}

// Steps g and h: the message goes to the store's thread, and the window's
// thread goes on with the next download.
void ReleveurPop3::Remettre(const ResultatPop3& resultat) {
  Afficher(QStringLiteral("Traitement Email (") + Compteur() + u')' + kFinLigne);
  Precharger();
  m_stockage->Remettre(m_position, resultat.donnees, resultat.uidl, m_tailleMessage);
  Suivante();
}

// Once the store has written what waits (and, fin >= 0, named the positions
// before fin in the file of identifiers), suite; at once without a store.
void ReleveurPop3::FinirStockage(qsizetype fin, std::function<void()> suite) {
  if (!m_stockage) return suite();
  StockageReleve* stockage = m_stockage.get();
  connect(
      stockage, &StockageReleve::Fini, this,
      [this, suite = std::move(suite)] {
        m_stockage.reset();
        suite();
      },
      Qt::SingleShotConnection);
  stockage->Finir(fin);
}

// While the message is handed over here, the worker asks the next ones'
// sizes and, below the limit, downloads them, each in one task: the client
// never waits for the window's thread between two messages. Only when no
// header is needed first (a known identifier was found).
void ReleveurPop3::Precharger() {
  if (!m_trouve || m_cloture) return;
  for (qsizetype suivante = m_position + 1;
       suivante <= m_position + kMessagesEnAvance && suivante < m_identifiants.size(); ++suivante) {
    if (!m_avances.empty() && m_avances.back().position >= suivante) continue;
    TachePop3* tache = m_client->TailleEtMessage(m_identifiants.at(suivante), kTailleMax);
    if (!tache) return;
    if (!tache->Demarrer()) return tache->deleteLater();
    m_avances.push_back({suivante, tache});
  }
}

TachePop3* ReleveurPop3::Avance() const {
  for (const TacheAvance& avance : m_avances)
    if (avance.position == m_position) return avance.tache;
  return nullptr;
}

// Drops what was asked in advance for the positions before fin (all of it
// by default).
void ReleveurPop3::Abandonner(qsizetype fin) {
  while (!m_avances.empty() && m_avances.front().position < fin) {
    TachePop3* tache = m_avances.front().tache;
    m_avances.pop_front();
    if (tache->EstFinie())
      tache->deleteLater();
    else
      connect(tache, &TachePop3::Finie, tache, &QObject::deleteLater);
  }
}

// Step i: the next position once the window's events have run, and once the
// store has room.
void ReleveurPop3::Suivante() {
  ++m_position;
  Abandonner(m_position);
  if (m_stockage && m_stockage->OctetsEnAttente() > kOctetsEnAttenteMax) {
    m_attendStockage = true;
    return;
  }
  QTimer::singleShot(0, this, &ReleveurPop3::TraiterPosition);
}

void ReleveurPop3::Poursuivre() {
  m_attendStockage = false;
  QTimer::singleShot(0, this, &ReleveurPop3::TraiterPosition);
}

// ------------------------------------------------------------ steps 15 to 18

void ReleveurPop3::FinDeBoucle() {
  // The list of identifiers read is written once their messages are saved:
  // a run cut short never names a message the database does not hold. The
  // store drops the later ones it already holds when they are read again.
  FinirStockage(m_identifiants.size(), [this] {
    m_identifiants.clear();
    Afficher(QStringLiteral(" - Fin de lecture des Emails"));
    Afficher(QString());
    Cloturer();
  });
}

void ReleveurPop3::Cloturer() {
  m_cloture = true;
  Abandonner();
  // A run that stops on a failure keeps the messages it has fully read.
  FinirStockage(-1, [this] { FermerSession(); });
}

void ReleveurPop3::FermerSession() {
  TachePop3* fin = m_client->FermerSession();
  const auto ecrire = [this] {
    FichiersPop3::EcrireLog(FichiersPop3::FichierLog(m_cle), m_client->Transcription(), m_login, m_motDePasse);
    Terminer();
  };
  if (!fin || !fin->Demarrer()) {
    if (fin) fin->deleteLater();
    return ecrire();
  }
  connect(fin, &TachePop3::Finie, this, [fin, ecrire] {
    fin->deleteLater();
    ecrire();
  });
}

void ReleveurPop3::Terminer() {
  if (m_termine) return;
  m_stockage.reset();
  m_termine = true;
  m_verrou.reset();
  m_motDePasse.fill(u' ');
  m_motDePasse.clear();
  m_parametres.motDePasse.fill(u' ');
  m_parametres.motDePasse.clear();
  Q_EMIT Fin();
}
