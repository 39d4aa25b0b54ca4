#pragma once
// The shell's backdrops and the fades of its pop-ups. A fade is a list of
// opacity steps applied on a timer, so the program keeps running while a
// window fades; over a remote connection, and while fades are switched off,
// the last step is applied at once. A window that is closed while it shows
// leaves a picture of itself that fades out and goes.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Fondus {

// One step: the alpha (1 to 255) of each window of the fade, in order.
using Etape = QList<int>;

// The cover: 5, 55, ..., 255 to open; 255, 205, ..., 5 to close.
QList<Etape> OuvertureCouverture();
QList<Etape> FermetureCouverture();
// The quick panel and its shadow: the panel at 1, 21, ..., 241 with the
// shadow at a quarter of it (at least 1), then the panel opaque; closing,
// 255, 235, ..., 15 and a quarter of it for the shadow.
QList<Etape> OuverturePanneau();
QList<Etape> FermeturePanneau();

// Fades run step by step on a timer only at the machine itself and while
// they are switched on (tests switch them off).
bool Permis();
void DefinirActifs(bool actifs);

// Runs the steps on the windows (in the order of each step's alphas), one
// step each `intervalle` ms; the first step at once. Without fades, only the
// last step. A window that goes meanwhile is passed over.
void Executer(const QList<QWidget*>& fenetres, const QList<Etape>& etapes, int intervalle);

// For a window about to go: when it is shown, a picture of it in its place,
// above the windows below it, runs the steps of the closing and goes.
void FondreEnSortant(const QList<QWidget*>& fenetres, const QList<Etape>& etapes, int intervalle);

}  // namespace Fondus

// The main window's outer rectangle on the screen, in twips: its client area
// with the caption and borders (FenetrePrincipale::CadreFenetre) above it, as
// the layout counts them. An empty rectangle when there is no main window.
QRect RectanglePrincipale();

// Registers the cover (FormVide) and the shadow (FormBlack).
void EnregistrerFondsEcran();
