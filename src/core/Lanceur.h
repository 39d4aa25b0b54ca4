#pragma once
// Starting outside programs (office suite, the desktop's opener). Every start
// goes through one replaceable launcher: the program installs none and gets
// the system's; tests install one that records what would be started.

#include <QString>
#include <QStringList>
#include <memory>

// A program and its argument list; never a command string for a shell.
struct Commande {
  QString programme;
  QStringList arguments;
  bool operator==(const Commande&) const = default;
};

class Lanceur {
 public:
  virtual ~Lanceur() = default;
  // Starts the program without waiting for it; false when it cannot start
  // (not installed, not executable).
  virtual bool Demarrer(const Commande& commande) = 0;
  // Hands a document, or a web address (http, https), to the desktop's
  // opener of its type.
  virtual bool OuvrirAvecBureau(const QString& document) = 0;
  // Runs the program and waits at most delaiMs for its end: its exit code,
  // or -1 when it cannot start or does not end in time (it is then killed).
  virtual int Executer(const Commande& commande, int delaiMs);
};

Lanceur& LanceurCourant();
// nullptr puts the system's launcher back.
void DefinirLanceur(std::shared_ptr<Lanceur> lanceur);
