// Starts the program as brennix does, on the display of its environment, and
// reports how its main window is placed, for a test that runs it under a
// window manager. Every 100 ms for <millisecondes> it prints
//   etat <ms> <visible> <minimisee> <maximisee> <x> <y> <l> <h> <cadre x y l h> <zone de travail x y l h>
// then "fenetre <winId>", waits for a line on its standard input, closes the
// main window as the user does and prints "fermee <ms>", the time the
// closing took until the event loop ended.
// usage: outil_placement <millisecondes>
// Started with any other arguments (the program starts its background
// instance so), it is that instance, as brennix is.

#include "DemarrageOutil.h"
#include "core/Fenetres.h"
#include "core/Principale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Ecrire(const QRect& r) { std::printf(" %d %d %d %d", r.x(), r.y(), r.width(), r.height()); }

}  // namespace

int main(int argc, char* argv[]) {
  if (EstInstanceDeFond(argc, argv)) return 0;
  QApplication application(argc, argv);
  bool mesure = false;
  const int duree = argc == 2 ? QString::fromLatin1(argv[1]).toInt(&mesure) : 0;
  PreparerCommeLeProgramme();
  if (!mesure) {
    Principale::LigneDeCommande = QApplication::arguments().mid(1).join(u' ');
    DemarrerPrincipale();
    return application.exec();
  }

  QElapsedTimer depuis;
  depuis.start();
  QWidget* fenetre = Fenetres::Charger(QStringLiteral("Principale"));
  QTimer releve;
  QObject::connect(&releve, &QTimer::timeout, [&] {
    const Qt::WindowStates etat = fenetre->windowState();
    std::printf("etat %lld %d %d %d", depuis.elapsed(), fenetre->isVisible() ? 1 : 0,
                etat.testFlag(Qt::WindowMinimized) ? 1 : 0, etat.testFlag(Qt::WindowMaximized) ? 1 : 0);
    Ecrire(fenetre->geometry());
    Ecrire(fenetre->frameGeometry());
    Ecrire(fenetre->screen() ? fenetre->screen()->availableGeometry() : QRect());
    std::printf("\n");
    std::fflush(stdout);
    if (depuis.elapsed() < duree) return;
    releve.stop();
    std::printf("fenetre %llu\n", static_cast<unsigned long long>(fenetre->winId()));
    std::fflush(stdout);
    std::string ligne;
    std::getline(std::cin, ligne);
    depuis.restart();
    fenetre->close();
  });
  releve.start(100);
  Demarrage::ChargerPrincipale(*fenetre);
  const int code = application.exec();
  std::printf("fermee %lld\n", depuis.elapsed());
  std::fflush(stdout);
  return code;
}
