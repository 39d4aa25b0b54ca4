#pragma once
// Start of the main program, in its two roles: the interactive instance
// (empty command line) and the background instance ("Auto"), which does its
// round of mail and processes and ends.

class QWidget;

namespace Demarrage {

// Registers the screens of the shell and of the folders it starts.
void EnregistrerFenetres();

// The load handler of the main window: chooses the database folder, loads
// the settings, and in the interactive instance opens (and if needed
// migrates) the database, shows the first screens and starts the background
// instance. It never stops the process itself: where it must give up it sets
// Principale::Terminer, and the timer ends the process.
void ChargerPrincipale(QWidget& fenetre);
// True while ChargerPrincipale runs: the splash then belongs to the start-up.
bool ChargementEnCours();

// The round of the background instance, once the settings are loaded.
void ExecuterInstanceAuto();

// Brings the tool windows that are shown back to the front.
void ActiverPrincipale(QWidget& fenetre);

// Starts the background instance of this program.
void LancerInstanceAuto();
// Starts the outside synchronisation program when synchronised mode is on.
void LancerSynchronisation();

}  // namespace Demarrage
