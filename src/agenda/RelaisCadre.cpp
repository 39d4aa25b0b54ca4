/*
 * Turns the four mouse signals of a frame into calls of one callback, each with the frame and a Qt
 * event type.
 */
#include "agenda/RelaisCadre.h"

#include <QWidget>

RelaisCadre::RelaisCadre(QWidget* cadre, Rappel rappel) : QObject(cadre), m_cadre(cadre), m_rappel(std::move(rappel)) {
  // Connections by name are resolved at run time: a signal renamed or given other parameter types
  // still compiles, but no longer reaches the callback.
  connect(cadre, SIGNAL(MouseMove(int,int,float,float)), this, SLOT(MouseMove(int,int,float,float)));
  connect(cadre, SIGNAL(MouseDown(int,int,float,float)), this, SLOT(MouseDown(int,int,float,float)));
  connect(cadre, SIGNAL(MouseUp(int,int,float,float)), this, SLOT(MouseUp(int,int,float,float)));
  connect(cadre, SIGNAL(DblClick()), this, SLOT(DblClick()));
}

void RelaisCadre::MouseMove(int b, int t, float x, float y) { m_rappel(m_cadre, QEvent::MouseMove, b, t, x, y); }
void RelaisCadre::MouseDown(int b, int t, float x, float y) { m_rappel(m_cadre, QEvent::MouseButtonPress, b, t, x, y); }
void RelaisCadre::MouseUp(int b, int t, float x, float y) { m_rappel(m_cadre, QEvent::MouseButtonRelease, b, t, x, y); }
void RelaisCadre::DblClick() { m_rappel(m_cadre, QEvent::MouseButtonDblClick, 0, 0, 0, 0); }
