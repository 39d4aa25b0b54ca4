#pragma once
// What the template windows share of their controls: placing a control in
// twips (a negative size becomes 0), reading its place back, and a label
// that acts as a button.

#include "platform/Twips.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace ControlesModeles {

inline void Placer(QWidget* w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(Twips::Rectangle(gauche, haut, std::max(largeur, 0), std::max(hauteur, 0)));
}
inline int G(const QWidget* w) { return Twips::DepuisPixels(w->x()); }
inline int H(const QWidget* w) { return Twips::DepuisPixels(w->y()); }
inline int L(const QWidget* w) { return Twips::DepuisPixels(w->width()); }
inline int Ht(const QWidget* w) { return Twips::DepuisPixels(w->height()); }
inline int Bas(const QWidget* w) { return H(w) + Ht(w); }

// A label that acts as a button: hand cursor, a click runs the action.
class LabelBouton : public QLabel {
 public:
  LabelBouton(const QString& texte, QWidget* parent, std::function<void()> action)
      : QLabel(texte, parent), m_action(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (m_action) m_action();
  }

 private:
  std::function<void()> m_action;
};

}  // namespace ControlesModeles
