// The window's thread during a token renewal against the tests' Google: a
// 10 ms timer keeps firing while the server holds its answer for 2 s
// (ecart_max_ms, the longest gap between two ticks), beside the same
// renewal answered at once in the same run.

#include "ApplicationBanc.h"
#include "PairGoogle.h"
#include "sync/Form2.h"
#include "sync/GoogleServices.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A signed-in workstation: the browser leg run once, the code exchanged.
struct CompteGoogle {
  QTemporaryDir dossier;
  PairGoogle google;
  std::shared_ptr<NavigateurTest> navigateur = std::make_shared<NavigateurTest>();

  CompteGoogle() {
    AssurerApplication();
    if (!google.Pret()) qFatal("le Google local n'a pas démarré : %s", qPrintable(google.Erreur()));
    qputenv("TEMP", QFile::encodeName(dossier.path()));
    DefinirLanceur(navigateur);
    ConsentementGoogle consentement;
    bool code = false;
    QObject::connect(&consentement, &ConsentementGoogle::Termine, [&](bool avecCode) { code = avecCode; });
    consentement.Demarrer();
    Attendre([&] { return code; });
    bool obtenu = false;
    getAuthToken(false, [&](bool ok) { obtenu = ok; });
    Attendre([&] { return obtenu; });
    if (!obtenu) qFatal("la connexion au Google local a échoué");
    DefinirLanceur(nullptr);
  }

  static void Attendre(const std::function<bool()>& condition) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition() && chrono.elapsed() < 15000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
};

CompteGoogle& Compte() {
  static CompteGoogle compte;
  return compte;
}

void Renouveler(benchmark::State& state, const QString& scenario) {
  CompteGoogle& compte = Compte();
  qint64 ecartMax = 0;
  for (auto _ : state) {
    if (!scenario.isEmpty()) compte.google.Prochaine(scenario);
    QElapsedTimer depuisTic;
    depuisTic.start();
    QTimer tic;
    tic.setInterval(10);
    QObject::connect(&tic, &QTimer::timeout, [&] {
      ecartMax = std::max(ecartMax, depuisTic.restart());
    });
    tic.start();
    // The window's own event loop runs meanwhile, as in the program.
    QEventLoop boucle;
    bool obtenu = false;
    getAuthToken(true, [&](bool ok) {
      obtenu = ok;
      boucle.quit();
    });
    boucle.exec();
    tic.stop();
    if (!obtenu) state.SkipWithError("le renouvellement a échoué");
  }
  state.counters["ecart_max_ms"] = double(ecartMax);
}

void BM_RenouvellementJeton_Reponse2s(benchmark::State& state) { Renouveler(state, QStringLiteral("delai=2")); }
void BM_Brut_RenouvellementJeton_ReponseImmediate(benchmark::State& state) { Renouveler(state, QString()); }

}  // namespace

BENCHMARK(BM_RenouvellementJeton_Reponse2s)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Brut_RenouvellementJeton_ReponseImmediate)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
