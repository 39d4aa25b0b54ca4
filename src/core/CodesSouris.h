#pragma once
// The classic codes of a mouse event: buttons as bits (1 left, 2 right,
// 4 middle), keys as bits (1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>

int CodeBoutons(Qt::MouseButtons boutons);
int CodeTouches(Qt::KeyboardModifiers touches);
