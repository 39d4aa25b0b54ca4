// Ferlune: compacts the database file given as its one argument, in place,
// while other workstations keep it open and write to it.
// Exit code 0 when it was compacted and checked; 1 otherwise, the reason in
// French as the last line of its error output (and in the error log); 2
// without a file. Its progress goes to its output, one line at a time:
// "conversion" (the one-time rewrite), "liberation <pages freed> <pages to
// free>", "controle" (the final check).
// usage: ferlune <base>

#include "Compactage.h"
#include "core/Chemins.h"
#include "core/Logs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) return 2;
  const auto echouer = [&](const QString& raison) {
    Logs::LogErreur(QStringLiteral("Ferlune"), 0, arguments.at(1) + QStringLiteral(" : ") + raison);
    std::fprintf(stderr, "%s\n", raison.toUtf8().constData());
    return 1;
  };
  Ferlune::Reglages reglages;
  // The one-time rewrite's temporary copy goes to the private temporary
  // folder, whose free space is checked.
  const QString temporaire = Chemins::FichierTemporaire(QStringLiteral("ferlune"));
  if (temporaire.isEmpty()) return echouer(QStringLiteral("dossier temporaire refusé"));
  reglages.dossierTemporaire = QFileInfo(temporaire).absolutePath();
  qputenv("SQLITE_TMPDIR", QFile::encodeName(reglages.dossierTemporaire));
  reglages.avancement = [](const QString& phase, qint64 fait, qint64 total) {
    if (phase == u"liberation")
      std::printf("liberation %lld %lld\n", static_cast<long long>(fait), static_cast<long long>(total));
    else
      std::printf("%s\n", phase.toUtf8().constData());
    std::fflush(stdout);
  };
  QString raison;
  if (Ferlune::Compacter(arguments.at(1), reglages, &raison)) return 0;
  return echouer(raison);
}
