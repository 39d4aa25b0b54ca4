/*
 * Works out the opacity steps of each fade and plays them on windows one timer tick at a time. The
 * step lists are plain data: Executer plays one on live windows, while FondreEnSortant plays it on
 * still pictures of windows about to close. Both go through a Deroulement object, which owns its
 * timer and removes itself at the end of the run. Permis is asked once, at the start of a fade:
 * where fades are not allowed, an opening jumps to its last step and a closing leaves no picture.
 * The last functions give the main window's rectangle in twips and register the two backdrops.
 */
#include "shell/FondsEcran.h"

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "platform/Twips.h"
#include "shell/Attente.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormBlack.h"
#include "shell/FormVide.h"
#include "shell/NomsShell.h"
#include "shell/PlacementTwips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <cmath>

namespace Fondus {

namespace {

// Read by Permis when a fade starts, so switching it off leaves the fades already running to
// finish.
bool g_actifs = true;

// Rounds to the nearest whole number: 255 gives 64, 241 gives 60 and 1 gives 0, which is why the
// callers keep at least 1.
int Quart(int alpha) { return static_cast<int>(std::lround(alpha / 4.0)); }

// Pairs windows and alphas by position and stops at the shorter of the two lists. A window already
// destroyed reads as null and is passed over; the clamp keeps the cast to eight bits from
// wrapping.
void Appliquer(const QList<QPointer<QWidget>>& fenetres, const Etape& etape) {
  for (qsizetype i = 0; i < fenetres.size() && i < etape.size(); ++i) {
    if (QWidget* fenetre = fenetres.at(i)) Fenetres::RendreTransparent(fenetre, static_cast<quint8>(qBound(1, etape.at(i), 255)));
  }
}

// Steps one window (or a picture of it) through the fade, then stops; owned
// by the first window, so that it goes with it.
class Deroulement : public QObject {
 public:
  Deroulement(const QList<QWidget*>& fenetres, QList<Etape> etapes, int intervalle, bool detruireALaFin)
      : QObject(fenetres.value(0)), m_etapes(std::move(etapes)), m_detruire(detruireALaFin) {
    for (QWidget* fenetre : fenetres) m_fenetres << fenetre;
    connect(&m_minuterie, &QTimer::timeout, this, &Deroulement::Suivante);
    m_minuterie.setInterval(intervalle);
  }
  // The first step runs without waiting for the timer. With a single step, Suivante has already
  // called Finir, whose deletion is deferred, so reading m_position here is still valid.
  void Demarrer() {
    Suivante();
    if (m_position < m_etapes.size()) m_minuterie.start();
  }

 private:
  void Suivante() {
    if (m_position >= m_etapes.size()) return Finir();
    Appliquer(m_fenetres, m_etapes.at(m_position++));
    for (const QPointer<QWidget>& fenetre : m_fenetres) {
      if (fenetre) fenetre->update();
    }
    if (m_position >= m_etapes.size()) Finir();
  }
  // Runs inside the timer's own signal, hence the deferred deletions. When the windows are to go,
  // this object goes with the first of them, its parent; otherwise it deletes only itself.
  void Finir() {
    m_minuterie.stop();
    if (!m_detruire) return deleteLater();
    for (const QPointer<QWidget>& fenetre : m_fenetres) {
      if (fenetre) fenetre->deleteLater();
    }
  }

  QList<QPointer<QWidget>> m_fenetres;
  QList<Etape> m_etapes;
  QTimer m_minuterie;
  qsizetype m_position = 0;
  bool m_detruire;
};

// A picture of the window in its place, which takes no click.
QWidget* Image(QWidget* fenetre) {
  auto* image = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                        (fenetre->windowFlags() & Qt::WindowStaysOnTopHint));
  image->setAttribute(Qt::WA_ShowWithoutActivating);
  image->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The picture is taken while the window still exists; the copy no longer depends on it
  // afterwards.
  image->setPixmap(fenetre->grab());
  image->setGeometry(fenetre->geometry());
  // Starts from the window's present opacity, so that a half-faded window does not flash opaque.
  Fenetres::RendreTransparent(image, static_cast<quint8>(qBound(1, qRound(fenetre->windowOpacity() * 255), 255)));
  image->show();
  return image;
}

}  // namespace

QList<Etape> OuvertureCouverture() {
  QList<Etape> etapes;
  for (int alpha = 5; alpha <= 255; alpha += 50) etapes << Etape{alpha};
  return etapes;
}

QList<Etape> FermetureCouverture() {
  QList<Etape> etapes;
  for (int alpha = 255; alpha >= 5; alpha -= 50) etapes << Etape{alpha};
  return etapes;
}

QList<Etape> OuverturePanneau() {
  QList<Etape> etapes;
  // Ends at 241, since 261 would pass the limit; the step added after the loop makes the panel
  // opaque and leaves the shadow at 60.
  for (int alpha = 1; alpha <= 255; alpha += 20) etapes << Etape{alpha, qMax(1, Quart(alpha))};
  etapes << Etape{255, etapes.last().at(1)};
  return etapes;
}

QList<Etape> FermeturePanneau() {
  QList<Etape> etapes;
  for (int alpha = 255; alpha >= 1; alpha -= 20) etapes << Etape{alpha, qMax(1, Quart(alpha))};
  return etapes;
}

bool Permis() { return g_actifs && Attente::ALaConsole(); }

void DefinirActifs(bool actifs) { g_actifs = actifs; }

void Executer(const QList<QWidget*>& fenetres, const QList<Etape>& etapes, int intervalle) {
  // The first window must exist because it becomes the parent of the running fade; later entries
  // may be null.
  if (fenetres.isEmpty() || !fenetres.first() || etapes.isEmpty()) return;
  if (!Permis()) {
    QList<QPointer<QWidget>> gardees;
    for (QWidget* fenetre : fenetres) gardees << fenetre;
    Appliquer(gardees, etapes.last());
    return;
  }
  (new Deroulement(fenetres, etapes, intervalle, false))->Demarrer();
}

void FondreEnSortant(const QList<QWidget*>& fenetres, const QList<Etape>& etapes, int intervalle) {
  if (!Permis() || etapes.isEmpty()) return;
  QList<QWidget*> images;
  for (QWidget* fenetre : fenetres) {
    if (fenetre && fenetre->isVisible()) images << Image(fenetre);
  }
  if (images.isEmpty()) return;
  // Each picture runs its own column of the steps.
  for (qsizetype i = 0; i < images.size(); ++i) {
    QList<Etape> colonne;
    // Picture i takes the alpha at position i of each step, or the step's last alpha when it has
    // fewer. With the panel's closing steps, the second picture runs 64, 59, ..., 4.
    for (const Etape& etape : etapes) colonne << Etape{etape.value(i, etape.last())};
    (new Deroulement({images.at(i)}, colonne, intervalle, true))->Demarrer();
  }
}

}  // namespace Fondus

// The top moves up by the caption height and the height grows by the same amount, so the bottom
// edge stays put: a client area at 1000 and 9000 high gives 580 and 9420. A main window of another
// type gets no caption allowance.
QRect RectanglePrincipale() {
  const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
  if (!principale) return {};
  const QRect client = principale->geometry();
  const int cadre = qobject_cast<const FenetrePrincipale*>(principale) ? FenetrePrincipale::CadreFenetre : 0;
  return QRect(Twips::DepuisPixels(client.x()), Twips::DepuisPixels(client.y()) - cadre, Twips::DepuisPixels(client.width()),
               Twips::DepuisPixels(client.height()) + cadre);
}

void EnregistrerFondsEcran() {
  Fenetres::Enregistrer(NomsShell::FormVide::Nom, [] {
    auto* vide = new FormVide;
    vide->Charger();
    return vide;
  });
  // A window of the main window, as the floating windows it lies behind are:
  // without a parent a window manager takes it for a window of the whole
  // program and keeps it above all of them, the quick panel included, which
  // then loses its clicks to it.
  Fenetres::Enregistrer(NomsShell::FormBlack::Nom, [] { return new FormBlack(Fenetres::Instance(NomsShell::Principale::Nom)); });
}
