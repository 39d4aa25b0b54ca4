#pragma once
// What the tools that start the program's main window share.

#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "shell/Demarrage.h"
#include "shell/FormMsgBox.h"
#include "shell/FormSaisie.h"

#include <QCoreApplication>
#include <QWidget>
#include <cstring>

// The start-up launches the program running it again as its background
// instance (argument "Auto"): in such a tool that copy has nothing to do and
// ends at once, or each copy would start another.
inline bool EstInstanceDeFond(int argc, char* argv[]) { return argc > 1 && std::strcmp(argv[1], "Auto") == 0; }

// The program's name, the boxes answered on screen and every screen
// registered, as brennix starts.
inline void PreparerCommeLeProgramme() {
  QCoreApplication::setApplicationName(QStringLiteral("Brennix"));
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DefinirRepondeurSaisie(std::make_shared<RepondeurFormSaisie>());
  Demarrage::EnregistrerFenetres();
}

// The main window loaded and started as brennix does.
inline QWidget* DemarrerPrincipale() {
  QWidget* fenetre = Fenetres::Charger(QStringLiteral("Principale"));
  Demarrage::ChargerPrincipale(*fenetre);
  return fenetre;
}
