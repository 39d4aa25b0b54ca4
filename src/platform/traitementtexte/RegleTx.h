#pragma once
// The horizontal ruler of the word-processor surface: the page's width with
// its margins, and for the caret's paragraph the left, first-line and right
// indents and the tab stops. Each is dragged with the mouse; a click on the
// lower band of the text zone adds a left tab stop there, and a tab stop
// dragged off the ruler goes. The margins change the document's page
// set-up, the rest the paragraphs of the selection, in one undo step.
//
// Measures are in twips, from the page's left edge for the margins and
// from the text's left edge for the indents and the tab stops; paragraph
// formats hold pixels of a 96-dpi screen (a twip is 1/15 of one).

#include "platform/traitementtexte/GeometrieRegleTx.h"

#include <QWidget>

class EditeurTx;

class RegleTx : public QWidget {
  Q_OBJECT

 public:
  explicit RegleTx(EditeurTx& editeur, QWidget* parent = nullptr);

  // The measures of the document and of the caret's paragraph.
  MesuresRegleTx Mesures() const;
  GeometrieRegleTx Geometrie() const;
  QSize sizeHint() const override;

 Q_SIGNALS:
  // The page's margins were dragged (the document's page set-up changed).
  void MargesChangees();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  void Appliquer(const MesuresRegleTx& avant, const MesuresRegleTx& apres);
  bool HorsDeLaRegle(const QPoint& point) const;

  EditeurTx& m_editeur;
  PriseRegle m_prise;
  MesuresRegleTx m_debut;   // when the drag began
  MesuresRegleTx m_apercu;  // what the drag shows
  bool m_glisse = false;
  bool m_retirer = false;  // the tab stop dragged is off the ruler
};
