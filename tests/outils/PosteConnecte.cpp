// A workstation that opens the shared database of a folder, says "pret" and
// waits for a line on its input; then, with "fermer", closes the connection
// as the program does before it ends, or with "sortir" ends at once
// without closing it.
// usage: outil_poste <dossier de la base> <poste> <utilisateur> fermer|sortir

#include "core/BaseDonnees.h"
#include "core/Principale.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  qputenv("COMPUTERNAME", argv[2]);
  qputenv("USERNAME", argv[3]);
  QCoreApplication application(argc, argv);
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  if (!OuvrirBase()) {
    std::fprintf(stderr, "ouverture impossible\n");
    return 3;
  }
  std::printf("pret\n");
  std::fflush(stdout);
  std::string ligne;
  std::getline(std::cin, ligne);
  if (std::string(argv[4]) == "fermer") FermerConnexion();
  return 0;
}
