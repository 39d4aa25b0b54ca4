/*
 * Supplies the real system calls behind a replaceable set of functions, held in one object for the
 * whole process.
 */
#include "shell/ServicesSysteme.h"

#include "core/OutilsFenetres.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace {

ServicesSysteme ParDefaut() {
  ServicesSysteme services;
  services.densiteEcran = [] {
    const QScreen* ecran = QGuiApplication::primaryScreen();
    // Without a primary screen, the density falls back to 96 dots per inch.
    return ecran ? ecran->logicalDotsPerInchY() : 96.0;
  };
  services.nombreInstances = [](const QString& titre) { return Fenetres::NbFenetres(titre); };
  services.pause = [](int millisecondes) { QThread::msleep(millisecondes); };
  services.terminerProcessus = [] { QCoreApplication::exit(0); };
  return services;
}

}  // namespace

ServicesSysteme& ServicesSysteme::Courants() {
  // Built on the first call. Reinitialiser assigns into this same object, so references already
  // handed out stay valid and see the defaults again.
  static ServicesSysteme services = ParDefaut();
  return services;
}

void ServicesSysteme::Reinitialiser() { Courants() = ParDefaut(); }
