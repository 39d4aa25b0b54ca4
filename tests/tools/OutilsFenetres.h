#pragma once
// Mouse clicks on the companion tools' controls, as a user makes them: a
// press then a release at the control's centre.

#include <QTest>
#include <QWidget>

inline void Cliquer(QWidget* controle) {
  const QPoint centre = controle->rect().center();
  QTest::mousePress(controle, Qt::LeftButton, {}, centre);
  QTest::mouseRelease(controle, Qt::LeftButton, {}, centre);
}
