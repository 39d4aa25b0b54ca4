// The bench run: the application object first, then the benches, each
// starting from the same process state; the worlds, then the application,
// destroyed in that order at the end.

#include "Banc.h"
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
    benchmark::ConsoleReporter::ReportRuns(runs);
    Banc::Remettre();
  }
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
  return 0;
}
