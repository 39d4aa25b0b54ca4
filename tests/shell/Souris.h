#pragma once
// Mouse gestures on real widgets, delivered as Qt delivers them: to the part
// under the pointer, passing up to its parents when that part ignores them.

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace Souris {

inline void Envoyer(QWidget* cible, QEvent::Type type, QPoint local, Qt::MouseButton bouton,
                    Qt::MouseButtons tenus) {
  QMouseEvent evenement(type, QPointF(local), cible->mapToGlobal(QPointF(local)), bouton, tenus, Qt::NoModifier);
  QCoreApplication::sendEvent(cible, &evenement);
}

inline QWidget* PartieSous(QWidget* controle, QPoint point) {
  QWidget* partie = controle->childAt(point);
  return partie ? partie : controle;
}

inline void Presser(QWidget* controle, QPoint point, Qt::MouseButton bouton = Qt::LeftButton) {
  QWidget* cible = PartieSous(controle, point);
  Envoyer(cible, QEvent::MouseButtonPress, cible->mapFrom(controle, point), bouton, bouton);
}

// A press at a point of the control, then the release, which goes where the
// press went (the press captured the mouse), at relache when given.
inline void Cliquer(QWidget* controle, QPoint point, Qt::MouseButton bouton = Qt::LeftButton) {
  QWidget* cible = PartieSous(controle, point);
  const QPoint local = cible->mapFrom(controle, point);
  Envoyer(cible, QEvent::MouseButtonPress, local, bouton, bouton);
  Envoyer(cible, QEvent::MouseButtonRelease, local, bouton, Qt::NoButton);
}

inline void Deplacer(QWidget* controle, QPoint point) {
  QWidget* cible = PartieSous(controle, point);
  Envoyer(cible, QEvent::MouseMove, cible->mapFrom(controle, point), Qt::NoButton, Qt::NoButton);
}

inline QColor Pixel(QWidget* controle, QPoint point) { return controle->grab().toImage().pixelColor(point); }

}  // namespace Souris
