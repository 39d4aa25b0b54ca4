// A pasted mail in the action editor: the date reader on 1 MB of text full
// of " à " (every one an accented letter to fold), beside the raw baseline
// of one plain scan of the same megabyte (counting its accented letters).

#include "core/Horloge.h"
#include "events/ModEvenements.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString TexteLong(qsizetype taille) {
  const QString motif = QStringLiteral("rendez-vous à Besançon à voir ");
  QString texte;
  texte.reserve(taille + motif.size());
  while (texte.size() < taille) texte += motif;
  texte.truncate(taille);
  return texte;
}

const QString& UnMega() {
  static const QString texte = TexteLong(1 << 20);
  return texte;
}

void BM_TexteLong_BalayageBrut(benchmark::State& etat) {
  const QString& texte = UnMega();
  for (auto _ : etat) {
    qsizetype accents = 0;
    for (QChar c : texte) accents += c.unicode() >= 0xC0;
    benchmark::DoNotOptimize(accents);
  }
  etat.SetBytesProcessed(int64_t(etat.iterations()) * texte.size() * 2);
}
BENCHMARK(BM_TexteLong_BalayageBrut)->Unit(benchmark::kMillisecond);

void BM_TexteLong_InterpreterDate(benchmark::State& etat) {
  const QString& texte = UnMega();
  Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
  for (auto _ : etat) benchmark::DoNotOptimize(InterpreterDate(texte));
  Horloge::Liberer();
  etat.SetBytesProcessed(int64_t(etat.iterations()) * texte.size() * 2);
}
BENCHMARK(BM_TexteLong_InterpreterDate)->Unit(benchmark::kMillisecond);

void BM_TexteLong_InterpreterHeureEtDuree(benchmark::State& etat) {
  const QString& texte = UnMega();
  Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
  for (auto _ : etat) {
    benchmark::DoNotOptimize(InterpreterHeure(texte));
    benchmark::DoNotOptimize(InterpreterDuree(texte));
  }
  Horloge::Liberer();
}
BENCHMARK(BM_TexteLong_InterpreterHeureEtDuree)->Unit(benchmark::kMillisecond);

}  // namespace
