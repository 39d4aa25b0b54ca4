#pragma once
// The main window of the program: the menu band across the top, the screens
// as its child windows below it with the bottom bar over their foot, its
// one-second timer and its shutdown.

#include "core/Fenetres.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <memory>

class BandeauMenu;
class BarreIcones;
class CycleMinuterie;
class QMdiArea;
class QMenu;
class QTimer;

class FenetrePrincipale : public QMainWindow, public Fenetres::CadreEcrans {
  Q_OBJECT

 public:
  // The window system's caption and borders, which the outer height counts
  // above the client area (twips).
  static constexpr int CadreFenetre = 420;

  explicit FenetrePrincipale(QWidget* parent = nullptr);
  ~FenetrePrincipale() override;

  CycleMinuterie& Minuterie() { return *m_minuterie; }
  BandeauMenu& Bandeau() { return *m_bandeau; }
  BarreIcones& Barre() { return *m_barre; }
  QMdiArea* ZoneEcrans() const { return m_zone; }
  // The name of the screen in front of the others in the window, the bottom
  // bar aside; empty when none is shown.
  QString EcranDevant() const;
  // The filter window belongs to the company and campaign screens: it comes
  // above the main window only while one of them is in front.
  bool FiltreAuPremierPlan() const;
  QMenu* MenuSysteme0() const { return m_menuSysteme0; }
  // The collective-event menu: one entry per caption of
  // Principale::MenuEvenementCollectif, rebuilt at each change of it.
  QMenu* MenuEvenementCollectif() const { return m_menuEvenementCollectif; }

  // Outer size of the window in twips, as the layout counts it: the height
  // includes the caption and borders that the window system draws around it.
  int LargeurTwips() const;
  int HauteurTwips() const;

  void IconeMenu_Click(int index);
  // The pointer over an icon; the timer also calls it to mark the icon of
  // the screen in front.
  void IconeMenu_MouseMove(int index, int bouton, int majuscule, int x, int y);
  // Pops up the system menu near the right end of the band, at
  // PositionMenuSysteme (pixels inside the window).
  void AfficherMenuSysteme();
  QPoint PositionMenuSysteme() const;

  // Start-up: the database picture enlarged on a denser screen, placed near
  // the right edge, LocBase showing where the database lies, both shown.
  void AgrandirImageReseau(double ratio);
  void PlacerReseau(int gauche, int ecart);
  void AfficherLocBase();
  void MontrerReseau();
  // The tool bar takes the height of the band's picture.
  void AjusterBandeau();

  bool Heberge(const QString& nom) const override;
  QWidget* Accueillir(const QString& nom, QWidget* ecran) override;
  void Avancer(QWidget* enveloppe) override;
  void CadreDevantTout(QWidget* enveloppe) override;

 public Q_SLOTS:
  // Places the bands and the child screens for the window's size.
  void Retailler();
  // Counts the automatic-process rules into Principale::NbProcessus.
  void SubNbProcAuto();
  // Shows the icons of the user's choice on the band.
  void AfficherMenu();
  // Shows the reminders that are due and the unread messages.
  void VerifierAlertes();
  // Rewrites the start page beside the database.
  void GenererMonitorScreen();
  // Pops the collective-event menu up at the pointer.
  void AfficherMenuEvenementCollectif();
  // Registers the contact selected on the company screen to the event of
  // that entry (the entry's number in Principale::Collectifs).
  void MenuEvenementCollectif_Click(int index);
  // The height in pixels of the band across the top, which the screens that
  // fill the window leave free.
  int HauteurBandeau() const;

 private Q_SLOTS:
  // Rewrites the company-name cache of the temporary folder.
  void RafraichirCacheSocietes();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  // What the layout reads at the moment it runs, in twips.
  struct Mesures {
    int w = 0;
    int h = 0;
    int hauteurBandeau = 0;
    int hauteurBasDePage = 0;
    // Height of the company screen and of the screens that span the window.
    int HauteurEcrans() const { return h - hauteurBandeau - hauteurBasDePage - MargeEcrans; }
    static constexpr int MargeEcrans = 400;
  };
  Mesures Mesurer() const;
  void AppliquerTailleMinimale();
  void DisposerAccueil(int w, int h);
  void PlacerBasDePage(QWidget* basDePage, const Mesures& m);
  void PlacerProspect(QWidget* prospect, QWidget* agenda, const Mesures& m);
  // Unloads the agenda panel and gives the company screen the whole width
  // when the card would scroll beside the panel; true when it did.
  bool RetirerAgendaSansPlace(QWidget* prospect, const Mesures& m);
  void PlacerPleinePlace(QWidget* ecran, const Mesures& m);
  void PlacerEnOuvrant(const QString& nom, QWidget* enfant);
  int LargeurReference() const;
  void ConstruireMenuEvenementCollectif();
  void MontrerAgendaPourEvenementPlanifie();

  std::unique_ptr<CycleMinuterie> m_minuterie;
  QTimer* m_timer1;
  BandeauMenu* m_bandeau;
  QMdiArea* m_zone;
  // Until then, the window's activation leaves the floating screens where
  // they are: one of its screens was brought in front of everything.
  QDeadlineTimer m_devantTout;
  QMenu* m_menuSysteme0;
  QMenu* m_menuEvenementCollectif;
  std::unique_ptr<BarreIcones> m_barre;
  bool m_enDisposition = false;
  // The size and state the last layout was made for: only a change of
  // either closes the screens that each size change closes.
  QSize m_tailleDisposee;
  Qt::WindowStates m_etatDispose;
};
