/*
 * Relache follows the base handling, so directly connected slots read the new selection.
 */
#include "agenda/OptionNature.h"

#include <QMouseEvent>

void OptionNature::mouseReleaseEvent(QMouseEvent* evenement) {
  QRadioButton::mouseReleaseEvent(evenement);
  Q_EMIT Relache();
}
