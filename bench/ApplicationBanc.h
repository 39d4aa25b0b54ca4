#pragma once
// The one application object of a bench run is made by main (bench/Main.cpp)
// before any bench runs and destroyed after the worlds that hold widgets.

#include <QApplication>

inline void AssurerApplication() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    qFatal("Le banc d'essai doit être lancé par son propre main (QApplication)");
}
