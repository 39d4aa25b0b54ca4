#include "shell/Demarrage.h"
#include "automation/FormProcessus.h"
#include "automation/NomsAutomation.h"

#include "core/Chemins.h"
#include "mail/NomsMail.h"
#include "agenda/FormListeActions.h"
#include "agenda/NomsAgenda.h"
#include "automation/ModMaintenance.h"
#include "automation/ModProcessus.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/ControlesPartages.h"
#include "core/Fenetres.h"
#include "core/EmplacementBase.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/LancementSynchro.h"
#include "core/Lanceur.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/MigrationV3.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/Redirection.h"
#include "core/Schema.h"
#include "core/ServicesDossiers.h"
#include "core/TraceProcessus.h"
#include "core/Traduction.h"
#include "core/ContexteEcrans.h"
#include "events/EcrivainJournal.h"
#include "events/ModEvenements.h"
#include "import/FenetresImport.h"
#include "import/NomsImport.h"
#include "mail/FormRecupMails.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "reporting/FenetresRapports.h"
#include "reporting/NomsRapports.h"
#include "sales/FenetresVentes.h"
#include "sales/NomsVentes.h"
#include "mail/ReglagesEnvoi.h"
#include "mail/ReleveurPop3.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "shell/Accueil.h"
#include "shell/CadreEvt.h"
#include "shell/EcransProvisoires.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormAccueil.h"
#include "shell/FormBasDePage.h"
#include "shell/FondsEcran.h"
#include "shell/FormNewPop.h"
#include "shell/MenuSysteme.h"
#include "shell/FormPopMenu.h"
#include "shell/Icones.h"
#include "shell/NomsShell.h"
#include "shell/ServicesSysteme.h"
#include "sync/ChoixOutlook.h"
#include "sync/FormSynchronisation.h"
#include "sync/ModOutlook.h"
#include "sync/NomsSync.h"
#include "templates/FenetresModeles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QTreeWidget>

namespace Demarrage {

namespace {

const QString kAccueil = NomsShell::Accueil::Nom;

using EmplacementBase::BaseDans;

void InfoAccueil(const QString& texte) {
  if (Fenetres::FormChargee(kAccueil)) Fenetres::Appeler(kAccueil, NomsShell::Accueil::DefinirInfo, texte);
}

void Evenements() { QCoreApplication::processEvents(); }

// Display check of the interactive instance: false when the screen is refused.
// The window's normal size, for when the user restores it: the work area (the
// screen without the desktop's panels) less a margin. Given before the window
// is maximised: a geometry set on a maximised window restores it.
void DonnerTailleNormale(QWidget& fenetre) {
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
    const QRect zone = ecran->availableGeometry();
    fenetre.setGeometry(zone.x(), zone.y(), zone.width(), qMax(100, zone.height() - Twips::VersPixels(500)));
  }
}

bool ControlerAffichage(QWidget& fenetre) {
  const qreal densite = ServicesSysteme::Courants().densiteEcran();
  // Maximised from its first frame: shown at its built-in size first, it
  // would stay so until the start-up maximises it.
  DonnerTailleNormale(fenetre);
  fenetre.showMaximized();
  // Qt scales whole windows on dense screens: a density near 96 is the
  // normal one, near 120 a text enlarged by 25 %, beyond that refused.
  if (densite < 108) {
    Principale::RatioDPI = QStringLiteral("1");
    return true;
  }
  if (densite <= 132) {
    Principale::RatioDPI = QLocale(QLocale::French).toString(1.25);
    if (auto* principale = qobject_cast<FenetrePrincipale*>(&fenetre)) principale->AgrandirImageReseau(1.25);
    AfficherMessage(QStringLiteral("Vos paramètres écran (Texte à 125%) peuvent provoquer des anomalies d'affichage "
                                   "dans CRM Brennix"),
                    0);
    return true;
  }
  AfficherMessage(QStringLiteral("Pour fonctionner Brennix nécessite une définition d'écran maximale de 120 ppp (125% "
                                 "de la taille des polices)\r\nVeuillez modifier les paramètres d'affichage de votre "
                                 "poste"),
                  0);
  Principale::Terminer = 1;
  fenetre.hide();
  return false;
}

void PreparerFenetre(QWidget& fenetre) {
  Principale::VitesseAcces = QStringLiteral("0");
  Fenetres::AuPremierPlan(kAccueil);
  Principale::FinDeci = 2;
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QString());
  // The window comes up maximised in the work area and stays so: it is never
  // minimised while loading, since a window manager applies that request
  // after the maximisation. The display check has already maximised it.
  if (!fenetre.isMaximized()) DonnerTailleNormale(fenetre);
  Principale::ImprimanteParDefaut = QPrinterInfo::defaultPrinterName();
  // The background instance works without showing its window.
  if (Principale::EstInstanceAuto()) fenetre.hide();
  else fenetre.showMaximized();
}

// The per-user database of an older installation moves to the data folder.
void ReprendreAncienneInstallation(const QString& produit) {
  const QString ancien = Environnement::AppData() + u'/' + kNomDossierProduit;
  if (!BaseDans(ancien) || BaseDans(produit)) return;
  QDir().mkpath(produit);
  QFile::copy(ancien + u'/' + kNomFichierBase, produit + u'/' + kNomFichierBase);
  QFile::copy(ancien + QStringLiteral("/Guide.html"), produit + QStringLiteral("/Guide.html"));
}

void MessageConnexionLocale(const QString& dossier) {
  QWidget* accueil = Fenetres::Instance(kAccueil);
  if (accueil) accueil->hide();
  AfficherMessage(QStringLiteral("Connexion à la base ") + dossier +
                      QStringLiteral(" impossible, la connexion va s'effectuer en local"),
                  0);
  if (accueil) accueil->show();
}

enum class Suite { Continuer, Arreter };

// The folder named by the redirection file, when it holds the database.
Suite SuivreRedirection(const EmplacementBase::Choix& choix, QWidget& fenetre) {
  if (!choix.redirectionPresente) return Suite::Continuer;
  const QString dossier = choix.dossierRedirige;
  if (choix.redirectionSuivie) {
    Principale::Chemin = dossier;
    return Suite::Continuer;
  }
  const bool joignable = !dossier.isEmpty() && QFileInfo(dossier).isDir();
  if (!joignable) {
    if (!Principale::LigneDeCommande.isEmpty()) {
      Principale::Terminer = 1;
      return Suite::Arreter;
    }
    MessageConnexionLocale(dossier);
    return Suite::Continuer;
  }
  if (Principale::EstInstanceAuto()) {
    Principale::Terminer = 1;
    Fenetres::Decharger(NomsShell::FormBasDePage::Nom);
    fenetre.close();
    ServicesSysteme::Courants().terminerProcessus();
    return Suite::Arreter;
  }
  MessageConnexionLocale(dossier);
  return Suite::Continuer;
}

// The first start on a machine makes the empty database of the product data
// folder, as the installation of the former platform did.
bool TrouverOuCreerBase(const EmplacementBase::Choix& choix) {
  const QString& produit = choix.produit;
  // The folder the search found (the redirected one, the local one or a
  // data folder), as ControleBX names it.
  Principale::Chemin = choix.dossier;
  if (choix.trouvee) return true;
  const QString dernier = Principale::Chemin;
  if (Schema::CreerBaseVide(produit + u'/' + kNomFichierBase)) {
    Principale::Chemin = produit;
    return true;
  }
  Fenetres::Decharger(kAccueil);
  if (Environnement::EstDossierReseau(dernier)) {
    AfficherMessage(QStringLiteral("La base de données est introuvable, vérifier que le chemin d'accès au réseau est "
                                   "actif (") + dernier + u')',
                    0);
  } else {
    AfficherMessage(QStringLiteral("La base de données est introuvable, problème d'installation"), 0);
  }
  Principale::Terminer = 1;
  return false;
}

// Only a database of this program is opened, migrated and written to: any
// other file named as the database is left as it is, and an empty one
// becomes a new database only when the user agrees.
bool AccepterFichierBase() {
  const QString fichier = Principale::Chemin + u'/' + kNomFichierBase;
  const QString nom = QDir::toNativeSeparators(fichier);
  switch (Schema::Reconnaitre(fichier)) {
    case Schema::NatureFichier::Brennix:
    case Schema::NatureFichier::Inaccessible:  // said by the opening itself
      return true;
    case Schema::NatureFichier::Etranger:
      Fenetres::Decharger(kAccueil);
      Avertir(QStringLiteral("Demarrage"),
              QStringLiteral("Le fichier %1 n'est pas une base de données Brennix : il n'a pas été modifié. Vérifiez le "
                             "dossier de la base de données.")
                  .arg(nom));
      Principale::Terminer = 1;
      return false;
    case Schema::NatureFichier::Vide:
      break;
  }
  const QString question =
      QStringLiteral("Le fichier %1 est vide. Voulez-vous en faire une nouvelle base de données Brennix ?").arg(nom);
  if (Principale::EstInstanceAuto()) {
    Avertir(QStringLiteral("Demarrage"), question);
  } else if (AfficherMessage(question, 4) == Reponse::Oui) {
    ErreurBase erreur;
    if (QFile::remove(fichier) && Schema::CreerBaseVide(fichier, &erreur)) return true;
    Avertir(QStringLiteral("Demarrage"),
            QStringLiteral("La base de données %1 n'a pas pu être créée : %2").arg(nom, erreur.description));
  }
  Principale::Terminer = 1;
  return false;
}

Suite ChoisirDossiers(QWidget& fenetre) {
  Principale::CheminInitial = Environnement::CheminInitial();
  QDir::setCurrent(Principale::CheminInitial);
  InfoAccueil(QStringLiteral("Connexion à la base"));

  ReprendreAncienneInstallation(DossierProduit());
  // Which file to open: the one routine ControleBX asks too.
  const EmplacementBase::Choix choix = EmplacementBase::Localiser();
  Principale::Chemin = choix.local;
  if (SuivreRedirection(choix, fenetre) == Suite::Arreter) return Suite::Arreter;
  if (!TrouverOuCreerBase(choix)) return Suite::Arreter;
  if (!AccepterFichierBase()) return Suite::Arreter;
  return Suite::Continuer;
}

void PreparerDossiers() {
  if (Principale::CheminDNL().isEmpty()) DetecterDunlith();
  for (const char* sous : {"/PJ", "/PJ/Photos", "/PJ/Emails"}) QDir().mkpath(Principale::Chemin + QLatin1String(sous));
  if (const QString pieces = Chemins::DossierPiecesMail(); !pieces.isEmpty()) QDir().mkpath(pieces);
  FermerConnexion();
  Fenetres::AuPremierPlan(kAccueil);
}

void ChargerLesParametres() {
  QElapsedTimer chrono;
  chrono.start();
  Contexte::Parametres().syncContMSO = 0;
  Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  ChargerParametres();
  if (Principale::Terminer == 1) return;
  // The CA file the mail layer checks servers against, when the user chose one.
  if (const QString autorites = Principale::Texte(QStringLiteral("AutoritesMail")); !autorites.isEmpty())
    ReglagesEnvoi::Courants().fichierAutorites = ReglagesReception::Courants().fichierAutorites = autorites;
  InstallerOutlookDesReglages();
  const double jours = double(chrono.elapsed()) / 86400000.0;
  Principale::VitesseAcces = QString::number(qint64(jours * 100000));
}

void RecupererAuDemarrage() {
  if (Principale::MailCheckStart == 1) {
    if (Principale::Coche(QStringLiteral("InterroPOP3"))) {
      TraceProcessus::AjouterEtape(QStringLiteral(" : Récupération des Emails POP"));
      InfoAccueil(QStringLiteral("Recupération des emails POP3"));
      Fenetres::Charger(NomsMail::FormRecupMails::Nom);
      Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::LireMails);
      if (Principale::Terminer == 1) return;
    }
    if (Principale::Coche(QStringLiteral("InterroMSO"))) {
      TraceProcessus::AjouterEtape(QStringLiteral(" : Récupération des Emails Outlook"));
      InfoAccueil(QStringLiteral("Recupération des emails Outlook"));
      RecupererMailsOutlook(3, QStringLiteral("defaut"));
    }
  }
  if (Principale::Coche(QStringLiteral("MAJOutlook"))) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : Synchronisation Outlook"));
    SynchroAgendaOutlook();
  }
}

void OuvrirEtMigrer() {
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (Schema::AMigrer(*base)) {
    InfoAccueil(QStringLiteral("Migration BD V3 (0)"));
    MigrationV3(false);
    return;
  }
  // A database made before a search index joined the schema gets it now.
  if (!Schema::CompleterIndex(*base))
    Logs::LogErreur(QStringLiteral("OuvrirEtMigrer"), 0, base->DerniereErreur().description);
}

void EcrireSalutation() {
  Fenetres::Charger(NomsShell::FormBasDePage::Nom);
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::EcrireLog, QString(Principale::Utilisateur() + QStringLiteral(", bonjour.")));
}

void PreparerEcranPrincipal(QWidget& fenetre) {
  Principale::PrecIndex = QStringLiteral("-1");
  auto* principale = qobject_cast<FenetrePrincipale*>(&fenetre);
  if (principale) {
    principale->AjusterBandeau();
    principale->SubNbProcAuto();
  }
  InfoAccueil(Traduire(QStringLiteral("Chargement des données")) + QStringLiteral(" (1)"));
  Principale::LocBase = Environnement::EstDossierReseau(Principale::Chemin) ? QStringLiteral("Réseau") : QStringLiteral("Local");
  if (principale) {
    // Where every later layout puts it (BandeauMenu::Etendre): with the
    // window maximised from the start, 2000 twips from the edge would put
    // LocBase over the options icon.
    principale->PlacerReseau(principale->LargeurTwips() - 2500, 310);
    principale->AfficherLocBase();
  }
  fenetre.showMaximized();
  Evenements();
  EcrireSalutation();
  fenetre.show();
  Fenetres::AuPremierPlan(kAccueil);
}

void ChargerPremiersEcrans(QWidget& fenetre) {
  Fenetres::Charger(NomsShell::FormVide::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  if (Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom)) {
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::FocaliserRecherche);
    const int largeurTwips = Twips::DepuisPixels(fenetre.width());
    if (largeurTwips > 19000 &&
        Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::NombreNoeuds).toInt() > 2)
      Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
  }
  // The bottom bar stays above the screens, as after every screen the icon
  // bar opens.
  Fenetres::AuPremierPlan(NomsShell::FormBasDePage::Nom);
  Fenetres::Decharger(kAccueil);
  Fenetres::Decharger(NomsShell::FormVide::Nom);
  Evenements();
  Fenetres::AuPremierPlan(NomsShell::FormAccueil::Nom);
  auto* basDePage = qobject_cast<FormBasDePage*>(Fenetres::Instance(NomsShell::FormBasDePage::Nom));
  if (Principale::Coche(QStringLiteral("ModeRapide")) && basDePage && basDePage->InfoSysteme().isEmpty())
    basDePage->AfficherInfo(QStringLiteral("Mode optimisé"));
}

void DernieresEtapes(QWidget& fenetre) {
  ChargerRecurrents(false);
  if (auto* principale = qobject_cast<FenetrePrincipale*>(&fenetre)) principale->MontrerReseau();
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::MasquerCorbeille);
  if (!TableExiste(QStringLiteral("SyncGCal")) && Principale::Coche(QStringLiteral("UseGoogleAccount")))
    Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 0);
  Principale::StrFinDeci = QStringLiteral("0.") + QString(qMax(0, Principale::FinDeci), u'0');
}

}  // namespace

void EnregistrerFenetres() {
  EnregistrerJournalEvenements();
  DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
  DefinirLecteurTypesEvenement([](const QStringList& details) { return TypesEvenement(details); });
  DefinirLecteursTexteEvenement({NettoyerDetail, InterpreterDuree, TrouverSocieteDansTexte});
  ControlesPartages::Definir(ControlesPartages::CadreEvt, [](QWidget* parent) { return new CadreEvt(parent); });
  Fenetres::Enregistrer(NomsShell::Principale::Nom, [] { return new FenetrePrincipale; });
  Fenetres::Enregistrer(NomsShell::FormBasDePage::Nom, [] { return new FormBasDePage; });
  // Loading these windows runs their load handlers.
  Fenetres::Enregistrer(kAccueil, [] {
    auto* accueil = new Accueil;
    accueil->Charger();
    return accueil;
  });
  Fenetres::Enregistrer(NomsShell::FormAccueil::Nom, [] {
    auto* accueil = new FormAccueil;
    accueil->Charger();
    return accueil;
  });
  EnregistrerFondsEcran();
  Fenetres::Enregistrer(NomsShell::FormNewPop::Nom, [] {
    auto* pop = new FormNewPop;
    pop->Charger();
    return pop;
  });
  EnregistrerFenetresMenus();
  EnregistrerMenusSysteme();
  EnregistrerFenetresMail();
  // The screens' triggers reach the automatic processes through core.
  EnregistrerProcessus();
  EnregistrerFenetresAutomation();
  EnregistrerFenetresSync();
  // The inbox reaches the desktop mail import through core.
  DefinirImporteurMailsOutlook([](int jours, const QString& dossier) { RecupererMailsOutlook(jours, dossier); });
  DefinirImporteurContactsOutlook([](const QString& dossier) { ImporterOutlook(dossier); });
  EnregistrerFenetresSocietes();
  EnregistrerFenetresAgenda();
  EnregistrerFenetresVentes();
  EnregistrerFenetresImport();
  EnregistrerFenetresRapports();
  EnregistrerFenetresModeles();
  EnregistrerFenetresParametres();
  // Last: the guide's stand-ins for the screens no folder provides yet.
  EnregistrerEcransProvisoires();
  // The screens of the band that need a right ask it wherever they open.
  for (const Icones::Icone& icone : Icones::Table)
    if (icone.droit) Fenetres::ExigerDroit(QString::fromLatin1(icone.fenetre), *icone.droit);
}

void LancerInstanceAuto() {
  LanceurCourant().Demarrer({QCoreApplication::applicationFilePath(), {QStringLiteral("Auto")}});
}

void LancerSynchronisation() {
  if (!Principale::Coche(QStringLiteral("ModeSynchro"))) return;
  // The timer's run has no mode; the account is the workstation's SN.
  if (!LancementSynchro::LancerSynchro(std::nullopt, Principale::Texte(QStringLiteral("SN"))))
    Logs::LogErreur(QStringLiteral("LancerSynchronisation"), 0,
                    LancementSynchro::Serveur().isEmpty()
                        ? LancementSynchro::kServeurManquant
                        : QStringLiteral("programme absent : ") + LancementSynchro::Programme());
}

namespace {
bool s_chargement = false;
}  // namespace

bool ChargementEnCours() { return s_chargement; }

void ChargerPrincipale(QWidget& fenetre) {
  s_chargement = true;
  const bool interactive = Principale::LigneDeCommande.isEmpty();
  // The notices of the database's opening (read-only, held in WAL by
  // another workstation) come once the window is laid out and painted.
  if (interactive) RetenirAvis(true);
  const auto fin = qScopeGuard([interactive] {
    s_chargement = false;
    if (interactive) RetenirAvis(false);
  });
  fenetre.hide();
  if (interactive && !ControlerAffichage(fenetre)) return;
  PreparerFenetre(fenetre);
  if (ChoisirDossiers(fenetre) == Suite::Arreter) return;
  // The install folder and the screen ratio are known from here.
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::ChargerImages);
  PreparerDossiers();
  if (Principale::Terminer == 1) return;
  ChargerLesParametres();
  if (Principale::Terminer == 1) return;
  if (Principale::EstInstanceAuto()) {
    ExecuterInstanceAuto();
    return;
  }
  RecupererAuDemarrage();
  if (Principale::Terminer == 1) return;
  OuvrirEtMigrer();
  PreparerEcranPrincipal(fenetre);
  ChargerPremiersEcrans(fenetre);
  if (interactive) {
    if (ServicesSysteme::Courants().nombreInstances(QStringLiteral("Brennix")) < 2) LancerInstanceAuto();
    LancerSynchronisation();
  }
  DernieresEtapes(fenetre);
}

namespace {

// Nobody answers a box in the background instance: its text goes to the
// error log and the trace, and it is answered at once, as the safe answer
// of its buttons (a waiting box would hold every later background run).
class RepondeurAuto : public Repondeur {
 public:
  int Repondre(const QString& texte, int style) override {
    Logs::LogErreur(QStringLiteral("ExecuterInstanceAuto"), 0, texte);
    TraceProcessus::AjouterEtape(QStringLiteral(" : Message : ") + texte);
    switch (style) {
      case 1:
      case 2:
      case 3:
        return Reponse::Annuler;
      case 4:
      case 7:
        return Reponse::Non;
      case 6:
        return Reponse::Oui;
      default:
        return Reponse::Ok;
    }
  }
};

}  // namespace

void ExecuterInstanceAuto() {
  DefinirRepondeur(std::make_shared<RepondeurAuto>());
  TraceProcessus::Ecrire(QStringLiteral("Process lancé depuis le poste de ") + Principale::Utilisateur() +
                             QStringLiteral("\r\n\r\n") + TraceProcessus::Ligne(QStringLiteral(" : Lancement du processus")),
                         0);
  if (Principale::Coche(QStringLiteral("InterroPOP3"))) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : Récupération des Emails POP"));
    Fenetres::Charger(NomsMail::FormRecupMails::Nom);
    Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::LireMails);
    if (Principale::Terminer == 1) return;
  }
  if (Principale::Coche(QStringLiteral("InterroMSO"))) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : Récupération des Emails Outlook"));
    RecupererMailsOutlook(1, QStringLiteral("defaut"));
  }
  if (Principale::Coche(QStringLiteral("MAJOutlook"))) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : Synchronisation Outlook"));
    SynchroAgendaOutlook();
  }
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("ListeMails.txt")));
  Fenetres::Charger(NomsMail::FormMessagerie::Nom);
  Fenetres::Appeler(NomsMail::FormMessagerie::Nom, NomsMail::FormMessagerie::ChargerListe, 0);
  if (!Principale::Coche(QStringLiteral("NePasExecuterProcessus"))) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : Traitement des Emails"));
    Fenetres::Charger(NomsMail::FormRecupMails::Nom);
    Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::MAJbaseCourrier);
    TraceProcessus::AjouterEtape(QStringLiteral(" : Execution des processus"));
    ExecuterTaches();
    TraceProcessus::AjouterEtape(QStringLiteral(" : Epuration des Emails"));
    PurgerMessages();
  }
  if (Environnement::EstDossierReseau(Principale::Chemin)) Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::VerifierAlertes);
  TraceProcessus::Ecrire(QStringLiteral("\r\n") + TraceProcessus::Ligne(QStringLiteral(" : Fin")));
  EcrireCacheSocietes();
  Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::GenererMonitorScreen);
  Principale::Terminer = 1;
}

void ActiverPrincipale(QWidget& fenetre) {
  Evenements();
  const int gauche = Twips::DepuisPixels(fenetre.x());
  const int droite = Twips::DepuisPixels(fenetre.x() + fenetre.width());
  struct Outil {
    const char* nom;
    std::function<bool(int)> position;  // left edge in twips
  };
  auto toujours = [](int) { return true; };
  auto pres = [gauche](int limite) { return [gauche, limite](int x) { return std::abs(x - gauche) < limite; }; };
  auto aGaucheDuBord = [droite](int x) { return x < droite - 1000; };
  // The filter stays behind a screen brought forward over the company
  // screen (statistics, reports...).
  auto* principale = qobject_cast<FenetrePrincipale*>(&fenetre);
  auto filtre = [principale](int) { return !principale || principale->FiltreAuPremierPlan(); };
  const Outil outils[] = {
      {NomsParametres::FormParametres::Nom, toujours},       {NomsAutomation::FormProcessus::Nom, toujours},    {NomsMail::FormEnvoiSMS::Nom, toujours},
      {NomsMail::FormEnvoiMail::Nom, pres(8000)},      {NomsAgenda::FormAction::Nom, toujours},       {NomsRapports::FormFiltre::Nom, filtre},
      {NomsVentes::FormDetailFinance::Nom, pres(8000)},  {NomsAutomation::FormCompacter::Nom, toujours},    {NomsSync::FormSynchronisation::Nom, toujours},
      {NomsImport::FormAssistImportSoc::Nom, toujours},  {NomsImport::FormRepriseCSV::Nom, toujours},   {NomsMail::FormAppelTel::Nom, aGaucheDuBord},
      {NomsMail::FormMessagerie::Nom, pres(6000)},     {NomsSocietes::FormContact::Nom, aGaucheDuBord},
  };
  for (const Outil& outil : outils) {
    const QString nom = QString::fromLatin1(outil.nom);
    if (!Fenetres::FormChargee(nom)) continue;
    QWidget* w = Fenetres::Instance(nom);
    if (outil.position(Twips::DepuisPixels(w->x()))) {
      w->raise();
      w->activateWindow();
    }
  }
}

}  // namespace Demarrage
