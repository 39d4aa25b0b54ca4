// The bench run: the application object first, then the benches, each
// starting from the same process state; the worlds, then the application,
// destroyed in that order at the end.

#include "Banc.h"
#include "ControleSQLite.h"
#include "core/BaseDonnees.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Horloge.h"

#include <QApplication>
#include <unistd.h>
#include <benchmark/benchmark.h>

namespace Banc {

std::vector<std::function<void()>>& Destructions() {
  static std::vector<std::function<void()>> destructions;
  return destructions;
}

void Detruire() {
  auto& destructions = Destructions();
  while (!destructions.empty()) {
    const std::function<void()> detruire = std::move(destructions.back());
    destructions.pop_back();
    detruire();
  }
}

void Remettre() {
  Horloge::Liberer();
  FermerConnexion();
}

}  // namespace Banc

namespace {

// The console report, and the state put back after each bench's runs.
class Rapport : public benchmark::ConsoleReporter {
 public:
  Rapport() : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> rapportees = runs;
    // A raw call that failed fails its bench.
    if (const std::string echec = Controle::Prendre(); !echec.empty()) {
      for (Run& run : rapportees) {
        run.error_occurred = true;
        run.error_message = echec;
      }
    }
    for (const Run& run : rapportees) m_echecs += run.error_occurred ? 1 : 0;
    benchmark::ConsoleReporter::ReportRuns(rapportees);
    Banc::Remettre();
  }
  int Echecs() const { return m_echecs; }

 private:
  int m_echecs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The web views of the template editor share one graphics context, said
  // before the application object is made.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparerMoteurWeb();
  int argcQt = 1;
  QApplication application(argcQt, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Rapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  benchmark::Shutdown();
  Banc::Detruire();
  Banc::Remettre();
  return rapport.Echecs() == 0 ? 0 : 1;
}
