// Reading a workbook of 50,000 rows × 20 columns through the office suite:
// the whole opening (conversion and reading) beside the suite's conversion
// alone, and our reading of the CSV it wrote beside a raw QFile read and
// split of the same CSV.

#include "platform/traitementtexte/Classeur.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "Banc.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

struct Classeurs {
  QTemporaryDir dossier;
  QString xlsx;
  QString csv;  // what the suite writes from it
  bool pret = false;
  Classeurs() {
    const QString source = dossier.filePath(QStringLiteral("grand.csv"));
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly)) return;
    for (int l = 0; l < 50000; ++l) {
      QByteArray ligne;
      for (int c = 0; c < 20; ++c) {
        if (c) ligne += ';';
        ligne += c % 3 == 0 ? QByteArray::number(l * 20 + c) : "Soci\xc3\xa9t\xc3\xa9 " + QByteArray::number(l) + "-" + QByteArray::number(c);
      }
      f.write(ligne + "\n");
    }
    f.close();
    QProcess suite;
    const QString profil = QUrl::fromLocalFile(dossier.filePath(QStringLiteral("profil"))).toString();
    suite.start(ConvertisseurBureautique::Programme(),
                {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + profil,
                 QStringLiteral("--infilter=CSV:59,34,76,1"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                 QStringLiteral("--outdir"), dossier.path(), source});
    suite.waitForFinished(600000);
    xlsx = dossier.filePath(QStringLiteral("grand.xlsx"));
    const auto resultat = ConvertisseurBureautique::Convertir(xlsx, Classeur::Format(), dossier.filePath(QStringLiteral("csv")),
                                                              600000, Classeur::Variables());
    csv = resultat.fichier;
    pret = resultat.reussi;
  }
};

Classeurs& LesClasseurs() { return Banc::Garder<Classeurs>(); }

void BM_Classeur_Ouvrir50000(benchmark::State& state) {
  Classeurs& c = LesClasseurs();
  if (!c.pret) {
    state.SkipWithError("le classeur n'a pas pu être préparé");
    return;
  }
  int n = 0;
  // The window answers during the conversion: the worst lateness of a
  // 100 ms repeating timer while the workbook opens.
  qint64 retardMax = 0;
  for (auto _ : state) {
    // A new copy each time, so that the kept conversion does not answer.
    state.PauseTiming();
    const QString copie = c.dossier.filePath(QStringLiteral("copie%1.xlsx").arg(n++));
    QFile::copy(c.xlsx, copie);
    QElapsedTimer depuis;
    QTimer minuterie;
    minuterie.setInterval(100);
    QObject::connect(&minuterie, &QTimer::timeout, [&] { retardMax = std::max(retardMax, depuis.restart() - 100); });
    state.ResumeTiming();
    depuis.start();
    minuterie.start();
    Classeur classeur;
    benchmark::DoNotOptimize(classeur.Ouvrir(copie));
    minuterie.stop();
    benchmark::DoNotOptimize(classeur.Cellule(50000, 20));
  }
  state.counters["retard_minuterie_ms"] = double(retardMax);
}
BENCHMARK(BM_Classeur_Ouvrir50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Baseline: the suite's conversion alone.
void BM_Classeur_Ouvrir50000_ConversionSeule(benchmark::State& state) {
  Classeurs& c = LesClasseurs();
  for (auto _ : state)
    benchmark::DoNotOptimize(ConvertisseurBureautique::Convertir(c.xlsx, Classeur::Format(),
                                                                 c.dossier.filePath(QStringLiteral("seule")), 600000,
                                                                 Classeur::Variables()));
}
BENCHMARK(BM_Classeur_Ouvrir50000_ConversionSeule)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Classeur_LireCsv50000(benchmark::State& state) {
  Classeurs& c = LesClasseurs();
  for (auto _ : state) {
    QFile f(c.csv);
    f.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(Classeur::LireCsv(QString::fromUtf8(f.readAll())));
  }
}
BENCHMARK(BM_Classeur_LireCsv50000)->Unit(benchmark::kMillisecond);

// Baseline: the same CSV read with QFile and split into lines and cells.
void BM_Classeur_LireCsv50000_QFileBrut(benchmark::State& state) {
  Classeurs& c = LesClasseurs();
  for (auto _ : state) {
    QFile f(c.csv);
    f.open(QIODevice::ReadOnly);
    QList<QStringList> lignes;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u'\n')) lignes << ligne.split(u';');
    benchmark::DoNotOptimize(lignes);
  }
}
BENCHMARK(BM_Classeur_LireCsv50000_QFileBrut)->Unit(benchmark::kMillisecond);

}  // namespace
