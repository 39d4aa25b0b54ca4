#pragma once
// Positions and sizes of a control read and written in twips, each through
// the one conversion.

#include "platform/Twips.h"

#include <QWidget>

namespace Placement {

inline int Gauche(const QWidget* w) { return Twips::DepuisPixels(w->x()); }
inline int Haut(const QWidget* w) { return Twips::DepuisPixels(w->y()); }
inline int Largeur(const QWidget* w) { return Twips::DepuisPixels(w->width()); }
inline int Hauteur(const QWidget* w) { return Twips::DepuisPixels(w->height()); }

inline void DefinirGauche(QWidget* w, int twips) { w->move(Twips::VersPixels(twips), w->y()); }
inline void DefinirHaut(QWidget* w, int twips) { w->move(w->x(), Twips::VersPixels(twips)); }
inline void DefinirLargeur(QWidget* w, int twips) { w->resize(Twips::VersPixels(twips), w->height()); }
inline void DefinirHauteur(QWidget* w, int twips) { w->resize(w->width(), Twips::VersPixels(twips)); }

}  // namespace Placement
