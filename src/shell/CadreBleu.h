#pragma once
// A framed white panel with a caption in its top-left corner, which reports
// the mouse moves and clicks over its inner area to its host.

#include "shell/DispositionCadreBleu.h"
#include "shell/OutilsControles.h"

#include <QRect>
#include <QWidget>

class QLabel;

class CadreBleu : public QWidget {
  Q_OBJECT
  // Its parts are its own: window translation stops at the control.
  Q_CLASSINFO("ControleUtilisateur", "oui")
  Q_PROPERTY(QString Text READ Text WRITE DefinirText)

 public:
  explicit CadreBleu(QWidget* parent = nullptr);

  QString Text() const;
  void DefinirText(const QString& texte);

  void LireProprietes(const SacProprietes& sac);
  SacProprietes EcrireProprietes() const;

  QWidget* ImageFond() const { return m_imageFond; }
  QLabel* Libelle() const { return m_libelle; }
  QWidget* Image1() const { return m_image1; }

 Q_SIGNALS:
  void MouseMove(int Button, int Shift, float X, float Y);
  void Click();
  void ProprieteModifiee(const QString& nom);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  QWidget* m_imageFond;
  QLabel* m_libelle;
  QWidget* m_image1;
  Controles::AvaleurSouris m_avaleur;
  bool m_presseSurFond = false;
};
