// Appends lines to the shared feed file of a database folder through the
// bottom bar, as a workstation does while another appends too. Prints "pret"
// and starts on the first line of its standard input, so that the test
// starts every writer at once.
// usage: outil_fil <dossier de la base> <nombre> <utilisateur>
// Each line's text is the user name and the line's number.

#include "core/Principale.h"
#include "shell/FormBasDePage.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 4) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  const int nombre = QString::fromLatin1(argv[2]).toInt();
  const QString utilisateur = QString::fromLocal8Bit(argv[3]);
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), utilisateur);
  FormBasDePage bas;
  std::printf("pret\n");
  std::fflush(stdout);
  std::string depart;
  std::getline(std::cin, depart);
  for (int i = 0; i < nombre; ++i) bas.EcrireLog(utilisateur + QStringLiteral(" %1").arg(i));
  return 0;
}
