// Files the unfiled messages of a database, as the background instance of
// another workstation does.
// usage: outil_classeur <dossier de la base>

#include "events/EcrivainJournal.h"
#include "core/Principale.h"
#include "mail/ClasseurCourrier.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  EnregistrerJournalEvenements();
  if (argc != 2) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Principale::LigneDeCommande = QStringLiteral("Auto");
  ClasseurCourrier().MAJbaseCourrier();
  return 0;
}
