#pragma once
// What the window "Synchronisation de bases de données" does, without a
// widget: its starting values, the checks of "Synchroniser", the one or two
// passes of the merge (FusionCopie) in the direction chosen, "Stopper", and
// the end text. The window shows these members and hands its clicks here.

#include "sync/FusionCopie.h"

#include <QString>
#include <functional>

class ModeleSynchronisation {
 public:
  // The option buttons: the other copy into this one, this one into the
  // other, both ways (the first, then the second).
  enum Option { VersActuelle = 0, VersAutre = 1, Bilaterale = 2 };

  QString baseActuelle;
  QString autreBase;
  QString derniereSynchro;  // the since-text
  QString info;             // the progress and end text
  int option = VersActuelle;
  bool interruptionDemandee = false;
  // The bilan of the last pass run.
  FusionCopie::Bilan bilan;

  // The window shows the members again (info, option).
  std::function<void()> afficher;
  // Pending window events are handled (once per company).
  std::function<void()> laisserPasser;
  // The hourglass on (true) or off.
  std::function<void(bool)> sablier;

  // The file that keeps the other copy's path between two openings.
  static QString FichierAutreBase();

  // The values of an opening over the database folder chemin: the current
  // copy ("QuorvelDB.dat" when present, else "Brennix.dat"), the other copy
  // last used or else the local copy of this workstation (empty when it is
  // the current one), the since-date five days before today.
  void Charger(const QString& chemin);
  // "Synchroniser": the paths checked (a message and nothing else when
  // refused), then one pass, or the two passes of the two-way mode.
  void Synchroniser();

 private:
  // One pass in the direction of option; false when it was stopped or
  // refused (the two-way mode then runs no second pass).
  bool SynchroniserBases();
  void Montrer();
};
