#pragma once
// The relay that takes the mouse signals of either event box (the shell's
// or this folder's BoiteEvenement) to the calendar screen.

#include <QEvent>
#include <QObject>
#include <functional>

class QWidget;

// Connected by name to a box's MouseMove, MouseDown, MouseUp and DblClick
// (the genre tells which: QEvent::MouseMove ... MouseButtonDblClick).
class RelaisCadre : public QObject {
  Q_OBJECT
 public:
  using Rappel = std::function<void(QWidget* cadre, QEvent::Type genre, int bouton, int touches, float x, float y)>;
  RelaisCadre(QWidget* cadre, Rappel rappel);

 public Q_SLOTS:
  void MouseMove(int bouton, int touches, float x, float y);
  void MouseDown(int bouton, int touches, float x, float y);
  void MouseUp(int bouton, int touches, float x, float y);
  void DblClick();

 private:
  QWidget* m_cadre;
  Rappel m_rappel;
};
