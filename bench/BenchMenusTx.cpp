// The editing tool bar's refresh on every caret move, against the same
// typing with the refresh disconnected: 1,000 characters typed in the
// middle of a 50-page document of the word-processor frame. The counter
// "lectures" is how many times the clipboard was read during the typing.

#include "ApplicationBanc.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/CibleFusionTx.h"

#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCaracteres = 1000;

void Remplir(DocumentTx& document) {
  QStringList lignes;
  for (int k = 0; k < 3400; ++k) lignes << QStringLiteral("Ligne %1 de la proposition commerciale d'été.").arg(k);
  document.SetText(lignes.join(QLatin1Char('\n')));
}

void Taper(EditeurTx& editeur) {
  for (int k = 0; k < kCaracteres; ++k) {
    const QChar c = QChar(u'a' + k % 26);
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_A + k % 26, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&editeur, &appui);
  }
}

void Frappe(benchmark::State& state, bool actualiser) {
  AssurerApplication();
  CadreTraitementTexte cadre;
  cadre.resize(1000, 800);
  cadre.show();
  Remplir(cadre.Document());
  state.counters["pages"] = TxMod::CurrentPages(cadre.Document());
  if (!actualiser) QObject::disconnect(&cadre.MyTX(), &EditeurTx::PosChange, &cadre, nullptr);
  int lectures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cadre.Document().SetSelStart(cadre.Document().Text().size() / 2);
    const int avant = EditeurTx::LecturesPressePapiers();
    state.ResumeTiming();
    Taper(cadre.MyTX());
    state.PauseTiming();
    lectures += EditeurTx::LecturesPressePapiers() - avant;
    state.ResumeTiming();
  }
  state.counters["lectures"] = lectures;
}

void BM_FrappeAvecEtatBarreOutils(benchmark::State& state) { Frappe(state, true); }
void BM_Brut_FrappeSansEtatBarreOutils(benchmark::State& state) { Frappe(state, false); }

}  // namespace

BENCHMARK(BM_FrappeAvecEtatBarreOutils)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Brut_FrappeSansEtatBarreOutils)->Unit(benchmark::kMillisecond)->Iterations(5);
