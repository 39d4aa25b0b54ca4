// The main window's layout, its count of process rules, its company-name
// cache and its picture menu.

#include "automation/ModMaintenance.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "import/NomsImport.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "shell/BandeauMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormPopMenu.h"
#include "shell/MenuImages.h"
#include "shell/NomsShell.h"
#include "shell/PlacementTwips.h"
#include "shell/ServicesSysteme.h"
#include "templates/NomsModeles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QFile>
#include <QScopedValueRollback>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int kLargeurMinimale = 16000;
constexpr int kHauteurMinimale = 11000;
constexpr int kMargeAgenda = 200;
// Below this width the agenda panel leaves the company screen alone.
constexpr int kLargeurAgenda = 19000;
constexpr double kRapportAccueil = 1.8;
constexpr int kPauseGlissement = 10;

// Every size change closes them; the user opens them again from the band.
const char* const kFermesAChaqueTaille[] = {NomsShell::FormPopMenu::Nom, NomsRapports::FormStats::Nom,   NomsAgenda::FormNewCal::Nom,   NomsVentes::FormAffaires::Nom,
                                            NomsModeles::FormNewModeles::Nom, NomsShell::MenuSysteme::Nom, NomsShell::MenuSysteme2::Nom, NomsRapports::FormReporting::Nom};
const char* const kEcransPleinePlace[] = {NomsVentes::FormMailing::Nom, NomsVentes::FormFinance::Nom, NomsImport::FormNewWeb::Nom};

QWidget* Enveloppe(const char* nom) { return Fenetres::Enveloppe(QString::fromLatin1(nom)); }

// A page laid out for the old size is laid out again by loading it anew.
void RechargerPage(QWidget* navigateur) {
  if (!navigateur) return;
  for (const char* propriete : {"url", "source"}) {
    const QVariant valeur = navigateur->property(propriete);
    if (!valeur.isValid()) continue;
    const QUrl adresse = valeur.toUrl();
    if (adresse.toString().size() > 15) {
      navigateur->setProperty(propriete, QUrl(QStringLiteral("about:blank")));
      navigateur->setProperty(propriete, adresse);
    }
    return;
  }
}

}  // namespace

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

void FenetrePrincipale::PlacerPleinePlace(QWidget* ecran, const Mesures& m) {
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
  RechargerPage(Fenetres::Instance(NomsShell::FormAccueil::Nom)->findChild<QWidget*>(NomsShell::FormAccueil::WebBrowser1));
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
