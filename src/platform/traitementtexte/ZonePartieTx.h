#pragma once

#include <QWidget>

class EditeurTx;
class QTextDocument;

// A part that is not active, drawn greyed under its caption; a click makes
// it active.
class ZonePartieTx : public QWidget {
  Q_OBJECT

 public:
  ZonePartieTx(EditeurTx& editeur, int partie);
  int Partie() const { return m_partie; }
  // The height the part asks for at a width.
  int HauteurVoulue(int largeur) const;
  static int HauteurLegende();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  QTextDocument* Texte() const;
  EditeurTx& m_editeur;
  int m_partie;
};
