#pragma once
// The coloured box that stands for one event in the calendar views: the
// event's text in white on the colour of a letter code, a travel icon when
// the text names a meeting away from the office, a number kept for the host,
// and the mouse passed on to the host.

#include "shell/DispositionCadreEvt.h"
#include "shell/EvenementCadre.h"
#include "shell/OutilsControles.h"

#include <QColor>
#include <QRect>
#include <QWidget>

class QLabel;

class CadreEvt : public QWidget {
  Q_OBJECT
  // Its parts are its own: window translation stops at the control.
  Q_CLASSINFO("ControleUtilisateur", "oui")
  Q_PROPERTY(QString Text READ Text WRITE DefinirText)
  Q_PROPERTY(qint32 Data READ Data WRITE DefinirData)
  Q_PROPERTY(QString BackColor READ CodeCouleur WRITE DefinirBackColor)

 public:
  explicit CadreEvt(QWidget* parent = nullptr);

  QString Text() const;
  void DefinirText(const QString& texte);
  qint32 Data() const { return m_data; }
  void DefinirData(qint32 data) { m_data = data; }
  void DefinirBackColor(const QString& code);
  QString CodeCouleur() const { return m_codeCouleur; }

  void LireProprietes(const SacProprietes& sac);
  SacProprietes EcrireProprietes() const;

  QColor CouleurCadre() const { return m_couleur; }
  const DispositionCadreEvt& Disposition() const { return m_disposition; }
  QLabel* Label1() const { return m_label1; }
  QLabel* Ext() const { return m_ext; }
  QLabel* Planning() const { return m_planning; }

 Q_SIGNALS:
  void MouseMove(int Button, int Shift, float X, float Y);
  void MouseDown(int Button, int Shift, float X, float Y);
  void MouseUp(int Button, int Shift, float X, float Y);
  void DblClick();
  void ProprieteModifiee(const QString& nom);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  void Transmettre(QMouseEvent* evenement);
  void Placer();

  QLabel* m_label1;
  QLabel* m_ext;
  QLabel* m_planning;
  Controles::AvaleurSouris m_avaleur;
  DispositionCadreEvt m_disposition;
  QString m_codeCouleur;
  QColor m_couleur;
  qint32 m_data = 0;
};
