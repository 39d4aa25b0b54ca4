#pragma once
// State of the main window that every part of the program reads: the hidden
// fields of the main window are kept here, apart from its widget, so that the
// logic reads and writes them without a window.

#include <QString>

struct Principale {
  // Folder of the database file Brennix.dat (no trailing separator).
  static inline QString Chemin;
  // Quit request: 1 asks the main window's timer to end the process.
  static inline int Terminer = 0;
  // Full path of the sibling program's database file, or empty.
  static inline QString CheminDNL;
  // Install folder of the program.
  static inline QString CheminInitial;
  // The whole argument text of the process: "" interactive, "Auto" background.
  static inline QString LigneDeCommande;
  // Screen ratio in the regional number format: "1" at 96 dots per inch,
  // 1.25 at 120; it also chooses the set of interface pictures.
  static inline QString RatioDPI = QStringLiteral("1");

  static bool EstInstanceAuto() { return LigneDeCommande == u"Auto"; }

  // Back to the state of a process that has just started (tests).
  static void Reinitialiser() {
    Chemin.clear();
    Terminer = 0;
    CheminDNL.clear();
    CheminInitial.clear();
    LigneDeCommande.clear();
    RatioDPI = QStringLiteral("1");
  }
};
