// The report screen's tree of 500 saved reports in 20 categories
// (InitListeReq: the rows, the nodes and their icons, ListeRapports.txt),
// against raw SQLite C API code reading the same rows of the same query.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "reporting/FormReporting.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Both benches read the same 500 rows: the raw one builds a list of strings from them, the other
// has the screen fill its tree. The world is built once and kept, and the program's side makes its
// base active again before it starts.
constexpr int kRapports = 500;

// No seeded text contains "cv" or "ao", so all 500 rows pass.
const char* const kLecture =
    "SELECT NomReq, Categorie, ContenuReq FROM Requetes WHERE ContenuReq NOT LIKE '%cv%' AND ContenuReq NOT LIKE "
    "'%ao%' ORDER BY Categorie, NomReq";

// The order of the members counts: the base is filled before the screen is built, and destroyed
// after it.
struct MondeRapports {
  BaseTemporaire base{[](Base& b) {
    for (int i = 0; i < kRapports; ++i)
      (void)b.Executer(QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES (?, ?, ?)"),
                       {QStringLiteral("Rapport n° %1, l'été").arg(i), QStringLiteral("Catégorie %1").arg(i % 20),
                        i % 3 ? QStringLiteral("Select Ville, count(*) from Societes where Ville <> '' group by Ville")
                              : QStringLiteral("Select * from Societes where Categorie = 'Clients %1'").arg(i)});
  }};
  FormReporting ecran;
};

MondeRapports& Monde() {
  // The application must exist before the world, which holds a screen.
  AssurerApplication();
  return Banc::Garder<MondeRapports>();
}

void Brut_Rapports500(benchmark::State& etat) {
  MondeRapports& monde = Monde();
  for (auto _ : etat) {
    // Opening and preparing are timed too, at each iteration.
    SQLiteBrut brut(monde.base.Fichier());
    sqlite3_stmt* requete = brut.Preparer(kLecture);
    QStringList lignes;
    while (brut.Pas(requete) == SQLITE_ROW) {
      QString ligne;
      for (int c = 0; c < 3; ++c)
        ligne += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, c))) + u',';
      lignes << ligne;
    }
    // Leaves the bench on a read error, so a partial list is not taken for a result.
    if (brut.Arreter(etat)) return;
    benchmark::DoNotOptimize(lignes);
  }
}

void FormReporting_InitListeReq500(benchmark::State& etat) {
  MondeRapports& monde = Monde();
  monde.base.Activer();
  for (auto _ : etat) monde.ecran.InitListeReq();
}

}  // namespace

// Fixed at 20 iterations, three times over, so both sides do equal work.
BENCHMARK(Brut_Rapports500)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(FormReporting_InitListeReq500)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
