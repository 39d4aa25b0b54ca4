// The bench run: the application object first, then the benches, each
// starting from the same process state; the worlds, then the application,
// destroyed in that order at the end.

#include "Banc.h"
#include "PairCups.h"
#include "ControleSQLite.h"
#include "core/BaseDonnees.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "events/EcrivainJournal.h"
#include "core/Horloge.h"

#include <QApplication>
#include <unistd.h>
#include <benchmark/benchmark.h>

namespace Banc {

namespace {
PairCups* g_serveurImpression = nullptr;
}

PairCups* ServeurImpression() { return g_serveurImpression; }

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

// The offscreen platform says, at each menu or window raised, that it cannot
// do it: thousands of lines that say nothing of the figures.
QtMessageHandler g_messagesQt = nullptr;
void FiltrerMessages(QtMsgType genre, const QMessageLogContext& contexte, const QString& message) {
  if (genre == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (g_messagesQt) g_messagesQt(genre, contexte, message);
}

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
  g_messagesQt = qInstallMessageHandler(FiltrerMessages);
  // The web views of the template editor share one graphics context, said
  // before the application object is made.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparerMoteurWeb();
  int argcQt = 1;
  QApplication application(argcQt, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The journal's writer, as the program registers it at start-up.
  EnregistrerJournalEvenements();
  // Printing goes to the run's own server (CUPS_SERVER) from the start.
  PairCups serveurImpression;
  if (serveurImpression.Demarrer()) Banc::g_serveurImpression = &serveurImpression;
  else qWarning("Le serveur d'impression du banc ne démarre pas : %s", qPrintable(serveurImpression.Erreur()));
  Rapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  benchmark::Shutdown();
  Banc::Detruire();
  Banc::Remettre();
  return rapport.Echecs() == 0 ? 0 : 1;
}
