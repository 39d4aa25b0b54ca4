#pragma once
// The automatic processes: rules that chain tasks when events occur.
//
// DeclencherProcessus runs the active rules of one trigger for the context
// its caller hands (company, contact, parameter): each rule that passes its
// trigger's test writes its log event and its task events into the journal
// and performs its immediate alerts. ExecuterTaches carries out the due
// executable tasks (template e-mail, category change, letter print) and
// appends their result line. Rules are read by automation/RegleProcessus.

#include "core/DeclenchementProcessus.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

// Hands the engine to core, so that every screen's trigger reaches it.
void EnregistrerProcessus();

// Runs the due tasks of the automatic processes.
void ExecuterTaches();

namespace ModProcessus {

// The engine behind core's DeclencherProcessus; a second entry while a run
// waits for a confirmation is refused (logged).
void DeclencherProcessus(int declencheur, const QString& texte, const ContexteDeclenchement& contexte);

struct Reglages {
  // The printer of the print tasks: the system's default one when empty.
  std::function<std::unique_ptr<QPrinter>()> imprimante;
  // How long a claim of a task by a workstation holds, in seconds.
  int dureeReservationS = 15 * 60;
  // Called between the claim of a task and its execution (tests).
  std::function<void(qint64 numEvt)> apresReservation;
  static Reglages& Courants();
};

}  // namespace ModProcessus
