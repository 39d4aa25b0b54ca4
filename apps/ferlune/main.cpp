// Ferlune: compacts the database file given as its one argument, in place,
// while other workstations keep it open. Exit code 0 when it was compacted
// and checked; 1 otherwise (the reason in the error log); 2 without a file.
// usage: ferlune <base>

#include "Compactage.h"
#include "core/Chemins.h"
#include "core/Logs.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) return 2;
  Ferlune::Reglages reglages;
  reglages.copie = Chemins::FichierTemporaire(QStringLiteral("s.mdb"));
  if (reglages.copie.isEmpty()) {
    Logs::LogErreur(QStringLiteral("Ferlune"), 0, QStringLiteral("dossier temporaire refusé"));
    return 1;
  }
  QString raison;
  if (Ferlune::Compacter(arguments.at(1), reglages, &raison)) return 0;
  Logs::LogErreur(QStringLiteral("Ferlune"), 0, arguments.at(1) + QStringLiteral(" : ") + raison);
  return 1;
}
