// Appends lines to the journal of a database folder, as a workstation does
// while another appends too. Prints "pret" and starts on the first line of
// its standard input, so that the test starts every writer at once.
// usage: outil_journal <dossier de la base> <nombre> <utilisateur>
// Each line is "ligne <i> " followed by 300 times the user's first letter.

#include "core/Logs.h"
#include "core/Principale.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 4) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  const int nombre = QString::fromLatin1(argv[2]).toInt();
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QString::fromLocal8Bit(argv[3]));
  const QString remplissage(300, Principale::Utilisateur().at(0));
  std::printf("pret\n");
  std::fflush(stdout);
  std::string depart;
  std::getline(std::cin, depart);
  for (int i = 0; i < nombre; ++i) Logs::EcrireJournal(QStringLiteral("ligne %1 ").arg(i) + remplissage);
  return 0;
}
