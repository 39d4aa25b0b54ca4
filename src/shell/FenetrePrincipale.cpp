// The main window: its screens as child windows, its layout for each size,
// its band of icons, its timer, its count of process rules, its company-name
// cache and its shutdown.

#include "shell/FenetrePrincipale.h"

#include "agenda/NomsAgenda.h"
#include "automation/ModMaintenance.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Notificateur.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "shell/Alertes.h"
#include "shell/BandeauMenu.h"
#include "shell/BarreIcones.h"
#include "shell/Demarrage.h"
#include "shell/FormPopMenu.h"
#include "shell/ImageBande.h"
#include "shell/MenuImages.h"
#include "shell/Minuterie.h"
#include "shell/NomsShell.h"
#include "shell/PageDemarrage.h"
#include "shell/PlacementTwips.h"
#include "shell/ServicesSysteme.h"
#include "templates/NomsModeles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QTimer>

namespace {

// Child screens without a frame of their own: those the layout spans across
// the window, the bottom bar and the menus that open under the band (the
// quick panel is a window of its own, above its shadow).
const QSet<QString> kSansCadre = {
    NomsShell::FormBasDePage::Nom, NomsSocietes::FormProspect::Nom, NomsAgenda::FormListeActions::Nom,
    NomsVentes::FormMailing::Nom,   NomsVentes::FormFinance::Nom,  NomsImport::FormNewWeb::Nom,
    NomsVentes::FormAffaires::Nom,
};
// Child screens that open in a window frame inside the main window.
const QSet<QString> kAvecCadre = {
    NomsAgenda::FormNewCal::Nom,     NomsRapports::FormStats::Nom,
    NomsModeles::FormNewModeles::Nom, NomsRapports::FormReporting::Nom,
};

const QColor kFondEcrans(224, 234, 255);
constexpr int kRetraitEnfant = 150;
constexpr int kDureeDevantTout = 1500;  // ms

constexpr int kLargeurMinimale = 16000;
constexpr int kHauteurMinimale = 11000;
constexpr int kMargeAgenda = 200;
// Below this width the agenda panel leaves the company screen alone.
constexpr int kLargeurAgenda = 19000;
constexpr double kRapportAccueil = 1.8;
constexpr int kPauseGlissement = 10;

// Every size change closes them; the user opens them again from the band.
const char* const kFermesAChaqueTaille[] = {NomsShell::FormPopMenu::Nom, NomsRapports::FormStats::Nom,   NomsAgenda::FormNewCal::Nom,
                                            NomsModeles::FormNewModeles::Nom, NomsShell::MenuSysteme::Nom, NomsShell::MenuSysteme2::Nom, NomsRapports::FormReporting::Nom};
// They stay loaded and take the whole place at left 0, top 0 at each layout.
const char* const kEcransPleinePlace[] = {NomsVentes::FormMailing::Nom, NomsVentes::FormFinance::Nom, NomsImport::FormNewWeb::Nom,
                                          NomsVentes::FormAffaires::Nom};

QWidget* Enveloppe(const char* nom) { return Fenetres::Enveloppe(QString::fromLatin1(nom)); }

}  // namespace

FenetrePrincipale::FenetrePrincipale(QWidget* parent)
    : QMainWindow(parent),
      m_minuterie(std::make_unique<CycleMinuterie>(*this)),
      m_timer1(new QTimer(this)),
      m_bandeau(new BandeauMenu(this)),
      m_zone(new QMdiArea(this)),
      m_menuSysteme0(new QMenu(this)),
      m_menuEvenementCollectif(new QMenu(this)),
      m_barre(std::make_unique<BarreIcones>(*m_bandeau, [this] { return LargeurTwips(); })) {
  setWindowTitle(QStringLiteral("Brennix"));
  setMenuWidget(m_bandeau);
  m_zone->setObjectName(QStringLiteral("ZoneEcrans"));
  m_zone->setBackground(kFondEcrans);
  m_zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A screen maximised in its frame stays the only one so: the screens
  // brought forward after it keep their own places (the bottom bar, made
  // the size of the area, would float in the middle of an empty window).
  m_zone->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  setCentralWidget(m_zone);
  // The template editor, one of the screens, holds a web view.
  PreparerFenetreHoteWeb(*this);
  m_menuSysteme0->setObjectName(QStringLiteral("MenuSysteme0"));
  m_menuEvenementCollectif->setObjectName(QStringLiteral("MenuEvenementCollectif"));
  ConstruireMenuEvenementCollectif();
  connect(&Principale::Changements(), &ChangementsPrincipale::MenuEvenementCollectifChange, this,
          &FenetrePrincipale::ConstruireMenuEvenementCollectif);
  resize(Twips::VersPixels(16000), Twips::VersPixels(11000 - CadreFenetre));

  connect(m_bandeau, &BandeauMenu::IconeMenu_Click, this, &FenetrePrincipale::IconeMenu_Click);
  connect(m_bandeau, &BandeauMenu::IconeMenu_MouseMove, this, &FenetrePrincipale::IconeMenu_MouseMove);
  connect(m_bandeau, &BandeauMenu::ImageMenu_MouseMove, this,
          [this](int bouton, int touches, int x, int y) { m_barre->ImageMenu_MouseMove(bouton, touches, x, y); });
  connect(m_bandeau, &BandeauMenu::ImageReseau_Click, this, [this] { m_barre->ImageReseau_Click(); });
  // A click on LocBase does what a click on the picture beside it does.
  connect(m_bandeau, &BandeauMenu::LocBase_Click, this, [this] { m_barre->ImageReseau_Click(); });
  connect(&Principale::Changements(), &ChangementsPrincipale::EcranEnCoursChange, m_bandeau,
          [this](const QString& numero) { m_bandeau->ColorerLibelles(numero.toInt()); });
  connect(&Notificateur::Instance(), &Notificateur::EvenementPlanifie, this, &FenetrePrincipale::MontrerAgendaPourEvenementPlanifie);

  Fenetres::DefinirCadre(this);
  Fenetres::AuPremierPlan(NomsShell::FormBasDePage::Nom);
  m_timer1->setObjectName(QStringLiteral("Timer1"));
  m_timer1->setInterval(1000);
  connect(m_timer1, &QTimer::timeout, this, [this] { m_minuterie->Tic(); });
  m_timer1->start();
}

// What is left when the window object goes: the worker windows and the
// connection.
// A planned entry typed on the company screen brings the agenda panel beside
// it when the window is wide enough to hold both.
void FenetrePrincipale::MontrerAgendaPourEvenementPlanifie() {
  const QString agenda = QString::fromLatin1(NomsAgenda::FormListeActions::Nom);
  if (Principale::EcranEnCours != u"1" || Fenetres::FormChargee(agenda)) return;
  if (Twips::DepuisPixels(width()) > kLargeurAgenda) Fenetres::AuPremierPlan(agenda);
}

FenetrePrincipale::~FenetrePrincipale() {
  for (const char* nom : {NomsShell::FormPopMenu::Nom, NomsMail::FormRecupMails::Nom, NomsShell::FormBasDePage::Nom}) Fenetres::Decharger(QString::fromLatin1(nom));
  if (Fenetres::Cadre() == this) Fenetres::DefinirCadre(nullptr);
  FermerConnexion();
}

int FenetrePrincipale::LargeurTwips() const { return Twips::DepuisPixels(width()); }
int FenetrePrincipale::HauteurTwips() const { return Twips::DepuisPixels(height()) + CadreFenetre; }

bool FenetrePrincipale::Heberge(const QString& nom) const { return kSansCadre.contains(nom) || kAvecCadre.contains(nom); }

QWidget* FenetrePrincipale::Accueillir(const QString& nom, QWidget* ecran) {
  // A screen that was never given a size opens at the size it asks for.
  const QSize taille = ecran->testAttribute(Qt::WA_Resized) ? ecran->size() : ecran->sizeHint();
  const bool sansCadre = kSansCadre.contains(nom);
  QMdiSubWindow* enfant = m_zone->addSubWindow(ecran, sansCadre ? Qt::FramelessWindowHint : Qt::WindowFlags());
  if (sansCadre) {
    enfant->resize(taille);
    enfant->move(0, 0);
    PlacerEnOuvrant(nom, enfant);
    return enfant;
  }
  // The caption says which screen it is; the program's name is the main
  // window's.
  QPixmap sansIcone(1, 1);
  sansIcone.fill(Qt::transparent);
  enfant->setWindowIcon(QIcon(sansIcone));
  enfant->ensurePolished();
  enfant->resize(taille.grownBy(enfant->contentsMargins()));
  // Near the top-left corner, clear of the agenda panel at the right.
  enfant->move(Twips::VersPixels(kRetraitEnfant), Twips::VersPixels(kRetraitEnfant));
  return enfant;
}

// Placing a child window first in the window order does not make it the
// active one: the focus stays where it is.
void FenetrePrincipale::Avancer(QWidget* enveloppe) {
  enveloppe->raise();
  // Another screen brought forward comes above the filter window; the
  // company or campaign screen brings it back above.
  QWidget* filtre = Fenetres::Instance(QString::fromLatin1(NomsRapports::FormFiltre::Nom));
  if (!filtre || !filtre->isVisible()) return;
  if (FiltreAuPremierPlan()) filtre->raise();
  else filtre->lower();
}

void FenetrePrincipale::CadreDevantTout(QWidget*) {
  // The window system hands the activation over a moment later, sometimes
  // after giving it first to the window that had it (a composer that has
  // just gone gives it back to the inbox): the floating screens stay
  // behind for a short while, not for one activation only.
  m_devantTout.setRemainingTime(kDureeDevantTout);
  raise();
  activateWindow();
}

QString FenetrePrincipale::EcranDevant() const {
  const QList<QMdiSubWindow*> enfants = m_zone->subWindowList(QMdiArea::StackingOrder);
  for (auto it = enfants.crbegin(); it != enfants.crend(); ++it) {
    if (!(*it)->isVisible() || *it == Enveloppe(NomsShell::FormBasDePage::Nom)) continue;
    return (*it)->widget() ? (*it)->widget()->objectName() : QString();
  }
  return QString();
}

bool FenetrePrincipale::FiltreAuPremierPlan() const {
  const QString devant = EcranDevant();
  return devant.isEmpty() || devant == QLatin1String(NomsSocietes::FormProspect::Nom) ||
         devant == QLatin1String(NomsAgenda::FormListeActions::Nom) || devant == QLatin1String(NomsVentes::FormMailing::Nom);
}

void FenetrePrincipale::IconeMenu_Click(int index) { m_barre->IconeMenu_Click(index); }

void FenetrePrincipale::IconeMenu_MouseMove(int index, int bouton, int majuscule, int x, int y) {
  m_barre->IconeMenu_MouseMove(index, bouton, majuscule, x, y);
}

QPoint FenetrePrincipale::PositionMenuSysteme() const {
  const int w = LargeurTwips();
  const int x = isMaximized() ? w - 300 : w - 4500;
  return QPoint(Twips::VersPixels(x), Twips::VersPixels(1050));
}

void FenetrePrincipale::AfficherMenuSysteme() { m_menuSysteme0->popup(mapToGlobal(PositionMenuSysteme())); }

void FenetrePrincipale::ConstruireMenuEvenementCollectif() {
  m_menuEvenementCollectif->clear();
  const QStringList& libelles = Principale::MenuEvenementCollectif;
  for (int i = 0; i < libelles.size(); ++i) {
    QAction* entree = m_menuEvenementCollectif->addAction(libelles.at(i));
    entree->setObjectName(QStringLiteral("MenuEvenementCollectif") + QString::number(i));
    connect(entree, &QAction::triggered, this, [this, i] { MenuEvenementCollectif_Click(i); });
  }
}

void FenetrePrincipale::AfficherMenuEvenementCollectif() { m_menuEvenementCollectif->popup(QCursor::pos()); }

void FenetrePrincipale::MenuEvenementCollectif_Click(int index) {
  // " 12 34": entry i goes with the (i + 1)-th number; "Evt" alone has none.
  const QStringList numeros = Principale::Collectifs.split(u' ', Qt::SkipEmptyParts);
  if (index < 0 || index >= numeros.size()) return;
  bool lu = false;
  const int numero = numeros.at(index).toInt(&lu);
  if (!lu) return;
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InscrireCollectif, 0, numero);
}

void FenetrePrincipale::AgrandirImageReseau(double ratio) {
  ImageBande* image = m_bandeau->ImageReseau();
  image->DefinirEtire(true);
  image->resize(qRound(image->width() * ratio), qRound(image->height() * ratio));
}

void FenetrePrincipale::PlacerReseau(int gauche, int ecart) { m_bandeau->PlacerReseau(gauche, ecart); }

void FenetrePrincipale::AfficherLocBase() { m_bandeau->LocBase()->setText(Principale::LocBase); }

void FenetrePrincipale::MontrerReseau() {
  m_bandeau->ImageReseau()->show();
  m_bandeau->LocBase()->show();
}

void FenetrePrincipale::AjusterBandeau() { m_bandeau->setFixedHeight(m_bandeau->ImageMenu()->height()); }

void FenetrePrincipale::VerifierAlertes() { Alertes::VerifierAlertes(); }
void FenetrePrincipale::GenererMonitorScreen() { PageDemarrage::GenererMonitorScreen(); }

void FenetrePrincipale::changeEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::ActivationChange && isActiveWindow() && m_devantTout.hasExpired())
    Demarrage::ActiverPrincipale(*this);
  QMainWindow::changeEvent(evenement);
  if (evenement->type() == QEvent::WindowStateChange) Retailler();
}

void FenetrePrincipale::resizeEvent(QResizeEvent* evenement) {
  QMainWindow::resizeEvent(evenement);
  Retailler();
}

void FenetrePrincipale::showEvent(QShowEvent* evenement) {
  QMainWindow::showEvent(evenement);
  Retailler();
}

void FenetrePrincipale::closeEvent(QCloseEvent* evenement) {
  const bool interactive = Principale::LigneDeCommande.isEmpty();
  if (Principale::Terminer != 1) {
    // Known as ending before the screens go, so that none of them plays its
    // closing fade while the program quits.
    Principale::Terminer = 1;
    for (const char* nom : {NomsShell::FormPopMenu::Nom, NomsShell::FormAccueil::Nom, NomsShell::MenuSysteme::Nom, NomsShell::MenuSysteme2::Nom})
      Fenetres::Decharger(QString::fromLatin1(nom));
    hide();
    if (interactive) EnregistrerParametres();
    FermerConnexion();
  } else {
    if (interactive) EnregistrerParametres();
    for (const char* nom :
         {NomsShell::FormPopMenu::Nom, NomsRapports::FormFiltre::Nom, NomsShell::Accueil::Nom, NomsSocietes::FormProspect::Nom, NomsMail::FormRecupMails::Nom, NomsSocietes::FormContact::Nom, NomsShell::FormBasDePage::Nom})
      Fenetres::Decharger(QString::fromLatin1(nom));
  }
  // The screens go with the main window, and so do the windows of their
  // own that would keep the program alive.
  for (const char* nom : {NomsSocietes::FormProspect::Nom, NomsAgenda::FormListeActions::Nom, NomsShell::FormAccueil::Nom, NomsMail::FormMessagerie::Nom})
    Fenetres::Decharger(QString::fromLatin1(nom));
  evenement->accept();
}

FenetrePrincipale::Mesures FenetrePrincipale::Mesurer() const {
  Mesures m;
  m.w = LargeurTwips();
  m.h = HauteurTwips();
  m.hauteurBandeau = Placement::Hauteur(m_bandeau);
  if (const QWidget* basDePage = Enveloppe(NomsShell::FormBasDePage::Nom)) m.hauteurBasDePage = Placement::Hauteur(basDePage);
  return m;
}

void FenetrePrincipale::Retailler() {
  if (!isVisible() || Principale::Terminer == 1 || m_enDisposition) return;
  const QScopedValueRollback<bool> garde(m_enDisposition, true);
  // A window shown again at the size and in the state it had (its native
  // window made anew when the first web view comes into it, as the
  // template editor's does while it opens) keeps its screens: it used to
  // close the template editor during its first opening.
  const bool changement = size() != m_tailleDisposee || windowState() != m_etatDispose;
  m_tailleDisposee = size();
  m_etatDispose = windowState();
  if (changement)
    for (const char* nom : kFermesAChaqueTaille) Fenetres::Decharger(QString::fromLatin1(nom));
  if (isMinimized()) {
    Fenetres::Decharger(NomsSocietes::FormContact::Nom);
    return;
  }
  AppliquerTailleMinimale();
  QCoreApplication::processEvents();
  AjusterBandeau();
  QCoreApplication::processEvents();

  const Mesures m = Mesurer();
  m_bandeau->Etendre(m.w);
  if (QWidget* basDePage = Enveloppe(NomsShell::FormBasDePage::Nom)) {
    PlacerBasDePage(basDePage, m);
    basDePage->raise();
  }
  DisposerAccueil(m.w, m.h);
  if (QWidget* prospect = Enveloppe(NomsSocietes::FormProspect::Nom)) {
    PlacerProspect(prospect, Enveloppe(NomsAgenda::FormListeActions::Nom), m);
    // The company screen keeps the width it got beside the panel until the
    // next layout.
    if (Enveloppe(NomsAgenda::FormListeActions::Nom) && m.w < kLargeurAgenda) Fenetres::Decharger(NomsAgenda::FormListeActions::Nom);
    else RetirerAgendaSansPlace(prospect, m);
  }
  for (const char* nom : kEcransPleinePlace) {
    if (QWidget* ecran = Enveloppe(nom)) PlacerPleinePlace(ecran, m);
  }
}

void FenetrePrincipale::PlacerBasDePage(QWidget* basDePage, const Mesures& m) {
  // The frame around the bar was made before the bar knew its own height:
  // it takes at least the bar's.
  if (const auto* cadre = qobject_cast<QMdiSubWindow*>(basDePage); cadre && cadre->widget()) {
    const int hauteur = cadre->widget()->minimumHeight();
    if (basDePage->height() < hauteur) basDePage->resize(basDePage->width(), hauteur);
  }
  Placement::DefinirHaut(basDePage, m.h - Placement::Hauteur(basDePage) - m.hauteurBandeau - CadreFenetre);
  Placement::DefinirLargeur(basDePage, m.w);
}

void FenetrePrincipale::PlacerProspect(QWidget* prospect, QWidget* agenda, const Mesures& m) {
  if (!prospect) return;
  Placement::DefinirHauteur(prospect, m.HauteurEcrans());
  const int largeurAgenda = agenda ? Placement::Largeur(agenda) : 0;
  // A panel without width leaves the company screen the whole width.
  if (largeurAgenda <= 0) {
    Placement::DefinirLargeur(prospect, m.w);
    return;
  }
  Placement::DefinirLargeur(prospect, m.w - largeurAgenda - kMargeAgenda);
  Placement::DefinirGauche(agenda, m.w - largeurAgenda - kMargeAgenda);
  Placement::DefinirHauteur(agenda, Placement::Hauteur(prospect));
}

// The agenda panel beside the company screen only where the card's columns
// still fit beside it: otherwise the card would scroll sideways and its
// commands leave the screen, so the panel goes and the card takes the width.
bool FenetrePrincipale::RetirerAgendaSansPlace(QWidget* prospect, const Mesures& m) {
  if (!prospect || !Enveloppe(NomsAgenda::FormListeActions::Nom)) return false;
  if (!Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::CarteADefiler).toBool()) return false;
  Fenetres::Decharger(NomsAgenda::FormListeActions::Nom);
  PlacerProspect(prospect, nullptr, m);
  return true;
}

void FenetrePrincipale::PlacerPleinePlace(QWidget* ecran, const Mesures& m) {
  Placement::DefinirGauche(ecran, 0);
  Placement::DefinirHaut(ecran, 0);
  Placement::DefinirLargeur(ecran, m.w);
  Placement::DefinirHauteur(ecran, m.HauteurEcrans());
}

// A screen of the layout takes its place as it opens, as the next layout
// would give it; nothing is closed.
void FenetrePrincipale::PlacerEnOuvrant(const QString& nom, QWidget* enfant) {
  Mesures m = Mesurer();
  if (nom == NomsShell::FormBasDePage::Nom) {
    m.hauteurBasDePage = Placement::Hauteur(enfant);
    PlacerBasDePage(enfant, m);
  } else if (nom == NomsSocietes::FormProspect::Nom) {
    PlacerProspect(enfant, Enveloppe(NomsAgenda::FormListeActions::Nom), m);
  } else if (nom == NomsAgenda::FormListeActions::Nom) {
    PlacerProspect(Enveloppe(NomsSocietes::FormProspect::Nom), enfant, m);
    // Opened where the card has no room beside it, the panel goes again once
    // its opening is over.
    QMetaObject::invokeMethod(
        this, [this] { RetirerAgendaSansPlace(Enveloppe(NomsSocietes::FormProspect::Nom), Mesurer()); }, Qt::QueuedConnection);
  } else if (std::any_of(std::begin(kEcransPleinePlace), std::end(kEcransPleinePlace),
                         [&](const char* plein) { return nom == QLatin1String(plein); })) {
    PlacerPleinePlace(enfant, m);
  }
}

// A maximised window keeps the size of the screen.
void FenetrePrincipale::AppliquerTailleMinimale() {
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const int w = LargeurTwips();
  const int h = HauteurTwips();
  if (w >= kLargeurMinimale && h >= kHauteurMinimale) return;
  resize(Twips::AuMoinsPixels(qMax(w, kLargeurMinimale)), Twips::AuMoinsPixels(qMax(h, kHauteurMinimale) - CadreFenetre));
}

void FenetrePrincipale::DisposerAccueil(int w, int h) {
  QWidget* accueil = Enveloppe(NomsShell::FormAccueil::Nom);
  if (!accueil) return;
  Placement::DefinirHauteur(accueil, qRound(h / kRapportAccueil));
  Placement::DefinirLargeur(accueil, qRound(w / kRapportAccueil));
  // A page laid out for the old size is laid out again.
  Fenetres::Appeler(NomsShell::FormAccueil::Nom, NomsShell::FormAccueil::RechargerPage);
}

void FenetrePrincipale::SubNbProcAuto() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Enregistrements total = base->OuvrirEnregistrements(QStringLiteral("Select count(*) as tot from Processus"));
  if (!total.Erreur().EstErreur() && !total.EstFin())
    Principale::NbProcessus = static_cast<int>(total.Entier(QStringLiteral("Tot")));
  // An open result would hold a read lock on the file.
  total.Fermer();
}

void FenetrePrincipale::RafraichirCacheSocietes() {
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  EcrireCacheSocietes();
}

// The screen's width when the window is maximised or minimised.
int FenetrePrincipale::LargeurReference() const {
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return LargeurTwips();
  const QScreen* ecran = screen();
  return ecran ? Twips::DepuisPixels(ecran->geometry().width()) : LargeurTwips();
}

void FenetrePrincipale::AfficherMenu() {
  if (!Principale::LigneDeCommande.isEmpty()) return;
  const int w = LargeurReference();
  const QString cle = QStringLiteral("ChoixMenus");
  if (Principale::Texte(cle).isEmpty()) Principale::Perso.DefinirTexte(cle, MenuImages::MasqueParDefaut());
  const auto fin = MenuImages::Appliquer(*m_bandeau, Principale::Texte(cle), w, [this] {
    m_bandeau->repaint();
    ServicesSysteme::Courants().pause(kPauseGlissement);
  });
  if (!fin) return;
  auto* panneau = qobject_cast<FormPopMenu*>(Fenetres::Instance(NomsShell::FormPopMenu::Nom));
  if (!panneau || !Fenetres::FormChargee(NomsShell::FormPopMenu::Nom)) return;
  for (int i = 0; i < FormPopMenu::NombreCases; ++i) {
    QCheckBox* caseMenu = panneau->MenuPrincipal(i);
    caseMenu->setEnabled(MenuImages::CaseDisponible(*fin, LargeurTwips(), caseMenu->isChecked()));
  }
}

int FenetrePrincipale::HauteurBandeau() const { return m_bandeau->height(); }
