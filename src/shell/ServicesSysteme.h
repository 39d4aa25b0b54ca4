#pragma once
// What the main program asks of the system while it starts, runs and ends:
// the screen's density, the number of running instances, a pause of the
// user-interface thread and ending the process (programs are started through the Lanceur of core). Tests replace
// these to drive the start-up and the timer without real screens or processes.

#include <QString>
#include <QStringList>
#include <functional>

struct ServicesSysteme {
  // Logical dots per inch of the screen the windows are laid out on.
  std::function<qreal()> densiteEcran;
  // Number of running programs whose main window carries this title.
  std::function<int(const QString& titre)> nombreInstances;
  // Holds the user-interface thread for a few milliseconds (the steps of an
  // animation).
  std::function<void(int millisecondes)> pause;
  // Ends the process at once, without any shutdown handler.
  std::function<void()> terminerProcessus;

  static ServicesSysteme& Courants();
  static void Reinitialiser();
};
