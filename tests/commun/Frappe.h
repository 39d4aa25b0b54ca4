#pragma once
// Typing a text into a widget key by key, as a keyboard does: letters of the
// ASCII range as their keys, the others (é, «, œ...) as the text an input
// method hands over with a key press and its release.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

inline void Taper(QWidget* widget, const QString& texte) {
  for (const QChar c : texte) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClick(widget, c.toLatin1());
      continue;
    }
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &appui);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &relache);
  }
}
