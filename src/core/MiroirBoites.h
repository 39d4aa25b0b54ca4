#pragma once
// Keeps a screen's part of the context model equal to what its boxes show:
// every named text control of the screen (line and text edits, combo boxes,
// labels named as boxes) is copied into the state when the screen is built
// and again each time its text changes; the state goes back to empty when
// the screen is unloaded or destroyed. Only the screen calls it, for its own
// boxes; the window registry calls Delier when it unloads a screen.

class EtatAffiche;
class QWidget;

namespace MiroirBoites {

// Copies the boxes of ecran into etat now and on every change; marks etat
// loaded until ecran is destroyed. Called again, it adds the boxes built
// since. A screen whose own handlers read the model calls it before it
// connects them, so that the model already holds the new text.
void Relier(QWidget* ecran, EtatAffiche& etat);
// A box built after Relier (a box of a part shown later).
void Ajouter(QWidget* boite, EtatAffiche& etat);
// The screen is unloaded: what it showed is empty from now on, though Qt
// deletes the window only once control is back in the event loop. Only the
// address is compared: ecran may already be deleted.
void Delier(const QWidget* ecran);

}  // namespace MiroirBoites
