/*
 * Filters the list's own Show events and works out its geometry again at each one, so a box moved
 * or resized meanwhile is followed.
 */
#include "companies/PlaceurListe.h"

#include <QEvent>
#include <QListWidget>

PlaceurListe::PlaceurListe(QListWidget* liste, QWidget* boite) : QObject(liste), m_liste(liste), m_boite(boite) {
  liste->installEventFilter(this);
}

bool PlaceurListe::eventFilter(QObject* objet, QEvent* evenement) {
  // m_boite reads null once the box is destroyed; the list then keeps its last place.
  if (objet == m_liste && evenement->type() == QEvent::Show && m_boite) {
    QWidget* ecran = m_liste->parentWidget();
    const QPoint bas = m_boite->mapTo(ecran, QPoint(0, m_boite->height()));
    m_liste->setGeometry(bas.x(), bas.y(), qMax(m_boite->width(), kLargeurMinimale), kHauteur);
    m_liste->raise();
  }
  return false;
}
