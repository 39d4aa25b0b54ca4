/*
 * Turns a label into a link by remembering a left press and emitting Click only if the left button
 * is released inside the label.
 */
#include "tools/LienControle.h"

#include <QMouseEvent>

namespace controlebx {

LienControle::LienControle(const QString& texte, QWidget* parent) : QLabel(texte, parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setTextFormat(Qt::PlainText);
}

void LienControle::DefinirCouleur(const QColor& couleur) {
  m_couleur = couleur;
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, couleur);
  setPalette(palette);
}

void LienControle::mousePressEvent(QMouseEvent* evenement) {
  m_presse = evenement->button() == Qt::LeftButton;
  // Accepting the press makes Qt deliver the release here too, even outside the label.
  evenement->accept();
}

void LienControle::mouseReleaseEvent(QMouseEvent* evenement) {
  const bool clic = m_presse && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
  m_presse = false;
  evenement->accept();
  if (clic) Q_EMIT Click();
}

}  // namespace controlebx
