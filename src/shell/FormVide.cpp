/*
 * Fades a tinted sheet in over the main window and fades it out on closing. The constructor sets
 * only flags and colour; Charger must run to place the sheet and show it. A click asks Fenetres to
 * unload the window by name, and closeEvent plays the fade-out before the base class handles the
 * event. Positions are worked out in twips and converted together at the end.
 */
#include "shell/FormVide.h"

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "platform/Twips.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FondsEcran.h"
#include "shell/NomsShell.h"
#include "shell/PlacementTwips.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kIntervalleCouverture = 50;
// Desktop themes are always drawn on the systems the program runs on.
constexpr bool kThemeActif = true;

}  // namespace

FormVide::FormVide(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // The cover appears without taking the focus from the window in use.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(224, 234, 255));
  setPalette(palette);
}

void FormVide::Charger() {
  const QRect principale = RectanglePrincipale();
  const auto* fenetre = qobject_cast<const FenetrePrincipale*>(Fenetres::Instance(NomsShell::Principale::Nom));
  const int travail = fenetre ? Placement::Hauteur(fenetre->ZoneEcrans()) : principale.height();
  const int barreOutils = fenetre ? Placement::Hauteur(fenetre->menuWidget()) : 0;
  const QWidget* basDePage = Fenetres::Enveloppe(NomsShell::FormBasDePage::Nom);
  // The work area is taken to end at the bottom of the main window: with y 0, height 9000 and a
  // work area of 7500, the top is 1500. Without a main window object the two heights are equal and
  // the top is simply y.
  int haut = principale.y() + principale.height() - travail;
  if (kThemeActif && EstProgramData()) haut -= 100;
  // A missing footer counts as 0. For example 9000 - 900 - 300 - 450 gives 7350; a very small
  // window would go negative, hence the floor of 0 below.
  const int hauteur = principale.height() - barreOutils - (basDePage ? Placement::Hauteur(basDePage) : 0) - 450;
  setGeometry(Twips::Rectangle(principale.x() + 100, haut, principale.width() - 100, qMax(0, hauteur)));
  // The opacity is set while the window is hidden, so that it does not flash at full strength
  // before the fade.
  hide();
  Fenetres::RendreTransparent(this, 1);
  show();
  Fondus::Executer({this}, Fondus::OuvertureCouverture() << Fondus::Etape{255}, kIntervalleCouverture);
}

void FormVide::closeEvent(QCloseEvent* evenement) {
  if (!m_ferme) {
    // Set before the fade, so that a further close event does not start a second one.
    m_ferme = true;
    Fondus::FondreEnSortant({this}, Fondus::FermetureCouverture(), kIntervalleCouverture);
  }
  QWidget::closeEvent(evenement);
}

void FormVide::mousePressEvent(QMouseEvent* evenement) {
  QWidget::mousePressEvent(evenement);
  // Unloading deletes the window: leave the handler first.
  QTimer::singleShot(0, [] { Fenetres::Decharger(NomsShell::FormVide::Nom); });
}
