// Loading the process editor over 500 stored rules, beside its raw baseline
// in the same run: the SELECT of the descriptions and the fill of a list.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "automation/FormProcessus.h"

#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

class MondeEditeur {
 public:
  MondeEditeur()
      : m_base([](::Base& base) {
          // 7919 shares no factor with 500, so (r * 7919) % 500 gives each number from 0 to 499
          // exactly once, in scattered order: 0, 419, 338 and so on. Descriptions are therefore
          // distinct and not stored sorted, which leaves real work to a sort.
          for (int r = 0; r < 500; ++r)
            if (!base.Executer(QStringLiteral("INSERT INTO Processus (Description, Actif, Declencheur, Param, Subordonne) "
                                              "VALUES (?, -1, ?, 'devis', ?)"),
                               {QStringLiteral("Relance n° %1 « été » de l Œuvre").arg((r * 7919) % 500), r % 8,
                                QStringLiteral("0;3;Rappeler;|").repeated(11)}))
              qFatal("regle");
        }) {}
  const BaseTemporaire& Donnees() const { return m_base; }

 private:
  BaseTemporaire m_base;
};

MondeEditeur& Monde() {
  static MondeEditeur& monde = Banc::Garder<MondeEditeur>();
  return monde;
}

// The base is activated before the form is built. One form is reloaded in every iteration, and the
// counter shows what its list holds after the last load: it would exceed 500 if loads piled up.
void BM_ChargerEditeurCinqCentsRegles(benchmark::State& etat) {
  Monde().Donnees().Activer();
  FormProcessus editeur;
  for (auto _ : etat) editeur.Form_Load();
  etat.counters["regles"] = editeur.ListeProcessus()->count();
}
BENCHMARK(BM_ChargerEditeurCinqCentsRegles)->Unit(benchmark::kMillisecond);

void BM_BrutSelectionEtRemplissageCinqCentsRegles(benchmark::State& etat) {
  Monde().Donnees().Activer();
  SQLiteBrut brut(Monde().Donnees().Fichier());
  sqlite3_stmt* selection = brut.Preparer("SELECT Description FROM Processus ORDER BY Description");
  QListWidget liste;
  for (auto _ : etat) {
    // Emptying the list is part of the timed work; without it the list would grow by 500 entries
    // per iteration.
    liste.clear();
    while (brut.Pas(selection) == SQLITE_ROW)
      liste.addItem(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(selection, 0))));
    brut.Reprendre(selection);
  }
  if (!brut.Ok()) brut.Arreter(etat);
}
BENCHMARK(BM_BrutSelectionEtRemplissageCinqCentsRegles)->Unit(benchmark::kMillisecond);

}  // namespace
