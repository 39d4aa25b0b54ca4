#pragma once
// The calendar's event box when the shell has installed none (this folder's
// tests): the text on a plain background, the event number kept for the
// host, and the mouse passed on to the host as the shell's box does (X and
// Y in twips inside the box). The relay that takes either box's mouse
// signals to the calendar screen is RelaisCadre.

#include "agenda/RelaisCadre.h"

#include <QFrame>

class QLabel;

class BoiteEvenement : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE DefinirText)
  Q_PROPERTY(qint32 Data READ Data WRITE DefinirData)
  Q_PROPERTY(QString BackColor READ BackColor WRITE DefinirBackColor)

 public:
  explicit BoiteEvenement(QWidget* parent = nullptr);
  QString Text() const;
  void DefinirText(const QString& texte);
  qint32 Data() const { return m_data; }
  void DefinirData(qint32 data) { m_data = data; }
  QString BackColor() const { return m_couleur; }
  void DefinirBackColor(const QString& lettre) { m_couleur = lettre; }

 Q_SIGNALS:
  void MouseMove(int Button, int Shift, float X, float Y);
  void MouseDown(int Button, int Shift, float X, float Y);
  void MouseUp(int Button, int Shift, float X, float Y);
  void DblClick();

 protected:
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  QLabel* m_texte;
  qint32 m_data = 0;
  QString m_couleur;
};
