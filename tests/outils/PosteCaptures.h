#pragma once
// The workstation of the capture tools: every folder the program reads from
// the environment in a temporary folder, the user jdupont, and no program
// started (the start-up would start this one again as its background
// instance).

#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/NomsShell.h"
#include "shell/ServicesSysteme.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

class LanceurMuet : public Lanceur {
 public:
  bool Demarrer(const Commande&) override { return true; }
  bool OuvrirAvecBureau(const QString&) override { return true; }
};

inline void PreparerPosteCaptures(const QTemporaryDir& poste) {
  DefinirLanceur(std::make_shared<LanceurMuet>());
  ServicesSysteme::Courants().pause = [](int) {};
  for (const char* variable : {"APPDATA", "ALLUSERSPROFILE", "ProgramData", "TEMP"})
    qputenv(variable, QFile::encodeName(poste.path() + u'/' + QString::fromLatin1(variable)));
  qputenv("USERNAME", "jdupont");
}

// The main window loaded and set up as the program's start-up does.
inline FenetrePrincipale* DemarrerFenetrePrincipale() {
  Demarrage::EnregistrerFenetres();
  auto* fenetre = qobject_cast<FenetrePrincipale*>(Fenetres::Charger(NomsShell::Principale::Nom));
  Demarrage::ChargerPrincipale(*fenetre);
  return fenetre;
}
