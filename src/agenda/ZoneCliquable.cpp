/*
 * Passes a label's mouse presses, left clicks and moves on to its host as signals, and colours it
 * through its palette.
 */
#include "agenda/ZoneCliquable.h"

#include <QMouseEvent>
#include <QPalette>

ZoneCliquable::ZoneCliquable(QWidget* parent, const QString& nom) : QLabel(parent) { setObjectName(nom); }

void ZoneCliquable::DefinirCouleurs(const QColor& texte, const QColor& fond) {
  m_texte = texte;
  m_fond = fond;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, texte);
  if (fond.isValid()) p.setColor(QPalette::Window, fond);
  setPalette(p);
  // Without a valid background colour the label fills nothing, and what lies behind it shows.
  setAutoFillBackground(fond.isValid());
}

void ZoneCliquable::mousePressEvent(QMouseEvent* evenement) {
  Q_EMIT Presse(evenement->button());
  QLabel::mousePressEvent(evenement);
}

void ZoneCliquable::mouseReleaseEvent(QMouseEvent* evenement) {
  QLabel::mouseReleaseEvent(evenement);
  // Dragging out of the label before letting go cancels the click.
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint())) Q_EMIT Clique();
}

void ZoneCliquable::mouseMoveEvent(QMouseEvent* evenement) {
  QLabel::mouseMoveEvent(evenement);
  Q_EMIT Survole();
}
