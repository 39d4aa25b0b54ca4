/*
 * Each tick first checks the quit flag, then a gate, and only then advances a counter whose value
 * decides which periodic work is due. Ticks stopped by the gate are not counted, so the delays
 * measure open ticks rather than clock time. The counter is shared by all the steps and goes back
 * to 0 once it passes kCompteurMax.
 */
#include "shell/Minuterie.h"

#include "mail/NomsMail.h"
#include "automation/ModMaintenance.h"
#include "companies/NomsSocietes.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "core/ContexteEcrans.h"
#include "platform/Environnement.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "automation/NomsAutomation.h"
#include "shell/NomsShell.h"
#include "shell/ServicesSysteme.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"
#include "sync/ModOutlook.h"
#include "templates/NomsModeles.h"

#include <QCoreApplication>
#include <cmath>

namespace {
constexpr int kTicReminders = 700;
constexpr int kCompteurMax = 10000;
// The company list reloads this many counted ticks after the synchronisation
// program was started, once it has had time to bring its changes in.
constexpr int kDelaiRelanceListe = 60;

void AfficherInfo(const QString& texte) {
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte);
}
}  // namespace

// The gate is shut when the program was started with a command line, or while one of these three
// screens is loaded.
bool CycleMinuterie::PorteOuverte() const {
  return Principale::LigneDeCommande.isEmpty() && !Fenetres::FormChargee(NomsAutomation::FormCompacter::Nom) &&
         !Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom) &&
         !Fenetres::FormChargee(NomsModeles::FormNewModeles::Nom);
}

void CycleMinuterie::EtapeDesMilleTics() {
  // With two or more instances counted, no further one is started; the synchronisations below run
  // either way.
  if (ServicesSysteme::Courants().nombreInstances(QStringLiteral("Brennix")) < 2) {
    AfficherInfo(QStringLiteral("Exécution des processus"));
    // Events are processed here so that the text can be painted before the launch.
    QCoreApplication::processEvents();
    Demarrage::LancerInstanceAuto();
    QCoreApplication::processEvents();
    AfficherInfo(QStringLiteral("Prc ") + Horloge::Maintenant().toString(QStringLiteral("HH:mm:ss")));
  }
  if (Principale::Coche(QStringLiteral("MAJOutlook"))) {
    TraceProcessus::AjouterEtape(QStringLiteral(" : Synchronisation Outlook"));
    SynchroAgendaOutlook();
  }
  if (Principale::Coche(QStringLiteral("UseGoogleAccount"))) {
    // The renewal answers later: the calendar is looked for once it has.
    ApresJetonGoogle([] {
      if (ListerAgendasGoogle(Contexte::Parametres().agendaId)) SynchroAgendaGoogle();
      else AfficherMessage(QStringLiteral("L'agenda google n'a pas été trouvé"), 0);
    });
  }
}

void CycleMinuterie::EtapeSynchronisation() {
  // The idle value −1 never equals the count, so no reload is due until a synchronisation sets
  // one.
  if (m_compteur == m_relanceListe) {
    m_relanceListe = -1;
    Fichiers::ViderCache();
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitListe);
  }
  if (!Principale::Coche(QStringLiteral("ModeSynchro"))) return;
  bool ok = false;
  const double minutes = Principale::Texte(QStringLiteral("FrequenceSynchro")).trimmed().toDouble(&ok);
  // An empty, non-numeric, zero or negative frequency turns the periodic start off.
  if (!ok || minutes <= 0) return;
  const double periode = std::round(minutes * 60);
  // Minutes become ticks: 1.5 gives 90, while 0.005 gives 0.3, rounds to 0 and is refused, which
  // also keeps the modulo below from dividing by zero.
  if (periode < 1 || periode > 32767) return;
  if (m_compteur % int(periode) != 0) return;
  Demarrage::LancerSynchronisation();
  m_relanceListe = (m_compteur + kDelaiRelanceListe) % (kCompteurMax + 1);
}

void CycleMinuterie::Tic() {
  // This comes before the gate, so an open screen cannot hold up the end of the process.
  if (Principale::Terminer == 1) {
    Fenetres::Decharger(NomsShell::FormPopMenu::Nom);
    m_fenetre.hide();
    ServicesSysteme::Courants().terminerProcessus();
    return;
  }
  if (!PorteOuverte()) return;
  ++m_compteur;
  // Alerts are checked at one count per round, and not when the program's folder is on the
  // network.
  if (m_compteur == kTicReminders && !Environnement::EstDossierReseau(Principale::Chemin)) m_fenetre.VerifierAlertes();
  if (m_compteur % 1000 == 0) EtapeDesMilleTics();
  EtapeSynchronisation();
  if (m_compteur > kCompteurMax) m_compteur = 0;
  if (m_compteur % 10 == 0 && !Fenetres::FormChargee(NomsShell::FormPopMenu::Nom))
    m_fenetre.IconeMenu_MouseMove(Principale::EcranEnCours.toInt(), 0, 0, 1, 1);
  VerifierMajBase();
}
