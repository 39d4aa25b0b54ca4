#pragma once
// Pauses of the shell's windows that keep the interface alive: the fades and
// the reminders wait on a timer while every pending event runs.

class QWidget;

namespace Attente {

// Returns after ms milliseconds; in the meantime the events of the program
// (timers, clicks, painting) run as usual.
void Patienter(int ms);

// A logon at the machine itself (SESSIONNAME "Console" or empty), where the
// windows fade in and out; over a remote connection they show at once.
bool ALaConsole();

}  // namespace Attente
