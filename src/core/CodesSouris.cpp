/*
 * Turns Qt's flags into sums of bits, so left and middle buttons together give 5, and buttons or
 * keys without a code add nothing.
 */
#include "core/CodesSouris.h"

int CodeBoutons(Qt::MouseButtons boutons) {
  int code = 0;
  if (boutons & Qt::LeftButton) code |= 1;
  if (boutons & Qt::RightButton) code |= 2;
  if (boutons & Qt::MiddleButton) code |= 4;
  return code;
}

int CodeTouches(Qt::KeyboardModifiers touches) {
  int code = 0;
  if (touches & Qt::ShiftModifier) code |= 1;
  if (touches & Qt::ControlModifier) code |= 2;
  if (touches & Qt::AltModifier) code |= 4;
  return code;
}
