// Runs the due tasks of the automatic processes on a database folder, as a
// workstation does while another runs them too. Prints "pret" and starts on
// the first line of its standard input, so that the test starts every
// workstation at once.
// usage: outil_taches <dossier de la base> <port SMTP> <date et heure ISO> [Auto]
// ("Auto": as the background round of a workstation)

#include "automation/ModProcessus.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "events/EcrivainJournal.h"
#include "mail/ModEmails.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 4 && argc != 5) return 2;
  if (argc == 5) Principale::LigneDeCommande = QString::fromLatin1(argv[4]);
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Horloge::Fixer(QDateTime::fromString(QString::fromLatin1(argv[3]), Qt::ISODate));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdurand"));
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QString::fromLatin1(argv[2]));
  Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("ACME"));
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("contact@acme.fr"));
  EnregistrerJournalEvenements();
  DefinirEnvoyeurMailProcessus(&EnvoyerEmailSMTP);
  std::printf("pret\n");
  std::fflush(stdout);
  std::string depart;
  std::getline(std::cin, depart);
  ExecuterTaches();
  return 0;
}
