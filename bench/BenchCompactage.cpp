// The compaction in place of a database of about 200 MB, a fifth of it free
// pages at the start, beside a raw VACUUM INTO of the same file in the same
// run.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "Compactage.h"
#include "SQLiteBrut.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class MondeCompactage {
 public:
  MondeCompactage()
      : m_base([](::Base& base) {
          if (!base.Executer(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 240000) "
                  "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) "
                  "SELECT i % 10000, '2026-01-01 08:00:00', 'jd', printf('%.*c', 700 + i % 200, 'x') FROM n")))
            qFatal("evenements");
          if (!base.Executer(QStringLiteral("DELETE FROM Evenements WHERE Num % 5 = 0"))) qFatal("suppression");
        }) {}
  QString Fichier() const { return m_base.Fichier(); }
  QString Copie() const { return m_dossier.path() + QStringLiteral("/s.mdb"); }

 private:
  BaseTemporaire m_base;
  QTemporaryDir m_dossier;
};

MondeCompactage& Monde() {
  static MondeCompactage& monde = Banc::Garder<MondeCompactage>();
  return monde;
}

void BM_Ferlune(benchmark::State& etat) {
  FermerConnexion();
  const QString fichier = Monde().Fichier();
  etat.counters["Mo_avant"] = double(QFileInfo(fichier).size()) / 1e6;
  for (auto _ : etat) {
    QString raison;
    if (!Ferlune::Compacter(fichier, {Monde().Copie(), {}}, &raison)) etat.SkipWithError(qPrintable(raison));
  }
  etat.counters["Mo_apres"] = double(QFileInfo(fichier).size()) / 1e6;
}
BENCHMARK(BM_Ferlune)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrutVacuumIntoCompactage(benchmark::State& etat) {
  FermerConnexion();
  SQLiteBrut brut(Monde().Fichier());
  sqlite3_stmt* vacuum = brut.Preparer("VACUUM INTO ?");
  const QByteArray copie = QFile::encodeName(Monde().Copie());
  for (auto _ : etat) {
    etat.PauseTiming();
    QFile::remove(Monde().Copie());
    etat.ResumeTiming();
    brut.LierTexte(vacuum, 1, copie);
    brut.Finir(vacuum);
    if (brut.Arreter(etat)) break;
  }
  etat.counters["Mo"] = double(QFileInfo(Monde().Copie()).size()) / 1e6;
  QFile::remove(Monde().Copie());
}
BENCHMARK(BM_BrutVacuumIntoCompactage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
