// Starts the program's main window on the display of its environment, as
// brennix does, then opens the template editor, the first screen of the
// main window that holds a web view. Two seconds later it prints
//   modeles <visible> <window id before> <window id after>
// and ends: the editor must show at its first opening, in the same window.
// usage: outil_premier_modele

#include "DemarrageOutil.h"
#include "core/Fenetres.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (EstInstanceDeFond(argc, argv)) return 0;
  QApplication application(argc, argv);
  PreparerCommeLeProgramme();
  QWidget* fenetre = DemarrerPrincipale();

  unsigned long long avant = 0;
  QTimer::singleShot(2000, [&] {
    avant = static_cast<unsigned long long>(fenetre->winId());
    Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
    QTimer::singleShot(2000, [&] {
      QWidget* editeur = Fenetres::Instance(NomsModeles::FormNewModeles::Nom);
      const bool visible = editeur && editeur->isVisible() && !editeur->visibleRegion().isEmpty();
      std::printf("modeles %d %llu %llu\n", visible ? 1 : 0, avant, static_cast<unsigned long long>(fenetre->winId()));
      std::fflush(stdout);
      application.exit(0);
    });
  });
  return application.exec();
}
