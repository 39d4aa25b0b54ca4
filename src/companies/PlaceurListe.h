#pragma once
// Places a pick list of a screen under its box whenever the list is shown,
// at least as wide as the box and raised above the screen's other widgets.

#include <QObject>
#include <QPointer>

class QListWidget;
class QWidget;

class PlaceurListe : public QObject {
 public:
  // The placer belongs to the list and goes with it.
  PlaceurListe(QListWidget* liste, QWidget* boite);

  bool eventFilter(QObject* objet, QEvent* evenement) override;

  static constexpr int kLargeurMinimale = 180;
  static constexpr int kHauteur = 160;

 private:
  QListWidget* m_liste;
  QPointer<QWidget> m_boite;
};
