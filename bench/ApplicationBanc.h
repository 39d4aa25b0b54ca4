#pragma once
// The one application object of a bench run, made by the first bench whose
// world needs widgets and kept until the run ends.

#include <QApplication>

inline void AssurerApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char nom[] = "bench";
  static char* argv[] = {nom, nullptr};
  static QApplication application(argc, argv);
}
