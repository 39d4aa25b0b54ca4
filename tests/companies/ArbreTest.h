#pragma once
// The company screen shown offscreen, with its tree clicked as the mouse
// does it: a press then a release on the viewport, with modifier keys.

#include "ListeTest.h"
#include "companies/ArbreSocietes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

class ArbreTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    Montrer();
  }

  void Montrer() {
    ecran->resize(1000, 900);
    ecran->show();
  }

  static void Envoyer(QWidget* cible, QEvent::Type type, QPoint point, Qt::MouseButton bouton,
                      Qt::KeyboardModifiers touches) {
    QMouseEvent evenement(type, QPointF(point), cible->mapToGlobal(QPointF(point)), bouton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton), touches);
    QApplication::sendEvent(cible, &evenement);
  }

  // A click in the middle of the node's text.
  void Clic(const QString& cle, Qt::MouseButton bouton = Qt::LeftButton, Qt::KeyboardModifiers touches = {}) {
    QTreeWidgetItem* noeud = Noeud(cle);
    ASSERT_TRUE(noeud) << cle.toStdString();
    ecran->Liste()->scrollToItem(noeud);
    const QPoint point = ecran->Liste()->visualItemRect(noeud).center();
    QWidget* zone = ecran->Liste()->viewport();
    Envoyer(zone, QEvent::MouseButtonPress, point, bouton, touches);
    Envoyer(zone, QEvent::MouseButtonRelease, point, bouton, touches);
  }

  // A press below the last node.
  void ClicDansLeVide(Qt::MouseButton bouton = Qt::LeftButton) {
    QWidget* zone = ecran->Liste()->viewport();
    const QPoint point(5, zone->height() - 2);
    ASSERT_EQ(ecran->Liste()->itemAt(point), nullptr);
    Envoyer(zone, QEvent::MouseButtonPress, point, bouton, {});
    Envoyer(zone, QEvent::MouseButtonRelease, point, bouton, {});
  }

  // Background as 0x00BBGGRR; -1 while the node has none of its own.
  qint64 Fond(const QString& cle) const {
    const QTreeWidgetItem* noeud = Noeud(cle);
    if (!noeud || noeud->background(0).style() == Qt::NoBrush) return -1;
    const QColor c = noeud->background(0).color();
    return c.red() | c.green() << 8 | c.blue() << 16;
  }
};
