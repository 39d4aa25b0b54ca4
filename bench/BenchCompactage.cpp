// The compaction in place of a database of about 200 MB, a fifth of it
// empty pages left by deletions of whole runs of rows (a purge), beside its
// raw baseline in the same run: SQLite's own in-place VACUUM followed by
// its integrity check, on a copy of the same file. Each iteration starts
// from that same file again. The "avec écrivain" variants run another
// connection beside it that saves one row every half second, and report
// the longest any of its saves waited (attente_max_ms).

#include "Banc.h"
#include "BaseTemporaire.h"
#include "Compactage.h"
#include "SQLiteBrut.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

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
          // Runs of 2,000 rows, one in five.
          if (!base.Executer(QStringLiteral("DELETE FROM Evenements WHERE (Num / 2000) % 5 = 0"))) qFatal("suppression");
        }) {
    FermerConnexion();
    // The same rows in a file made before the compaction freed pages in
    // place: its first compaction rewrites it once.
    if (!QFile::copy(Modele(), Ancienne())) qFatal("copie");
    SQLiteBrut ancienne(Ancienne(), SQLITE_OPEN_READWRITE);
    if (!ancienne.Executer("PRAGMA auto_vacuum = NONE") || !ancienne.Executer("VACUUM") ||
        !ancienne.Executer("DELETE FROM Evenements WHERE (Num / 2000) % 5 = 1"))
      qFatal("ancienne");
  }
  QString Modele() const { return m_base.Fichier(); }
  QString Ancienne() const { return m_dossier.path() + QStringLiteral("/Ancienne.dat"); }
  // The file each iteration works on, copied from the model first.
  QString Travail(const QString& modele) const {
    const QString travail = m_dossier.path() + QStringLiteral("/Brennix.dat");
    QFile::remove(travail);
    QFile::remove(travail + QStringLiteral("-journal"));
    if (!QFile::copy(modele, travail)) qFatal("copie du modèle");
    return travail;
  }

 private:
  BaseTemporaire m_base;
  QTemporaryDir m_dossier;
};

MondeCompactage& Monde() {
  static MondeCompactage& monde = Banc::Garder<MondeCompactage>();
  return monde;
}

// Another workstation: one row every 500 ms, each save timed.
class Ecrivain {
 public:
  explicit Ecrivain(const QString& fichier) : m_fichier(fichier) {
    m_fil = std::thread([this] { Ecrire(); });
  }
  ~Ecrivain() { Arreter(); }
  void Arreter() {
    m_fin = true;
    if (m_fil.joinable()) m_fil.join();
  }
  double AttenteMaxMs() const { return double(m_attenteMax) / 1000.0; }
  // The longest wait while the final check ran, apart.
  double AttenteControleMaxMs() const { return double(m_attenteControle) / 1000.0; }
  std::atomic<bool> controle{false};
  int Refus() const { return m_refus; }

 private:
  void Ecrire() {
    SQLiteBrut poste(m_fichier, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* insertion = poste.Preparer("INSERT INTO Evenements (NumSoc, Utilisateur, Detail) VALUES (1, 'poste', 'ligne')");
    while (!m_fin) {
      QElapsedTimer chrono;
      chrono.start();
      const int code = sqlite3_step(insertion);
      sqlite3_reset(insertion);
      const qint64 us = chrono.nsecsElapsed() / 1000;
      if (code != SQLITE_DONE) ++m_refus;
      if (us > m_attenteMax) m_attenteMax = us;
      if (controle && us > m_attenteControle) m_attenteControle = us;
      for (int i = 0; i < 50 && !m_fin; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  QString m_fichier;
  std::atomic<bool> m_fin{false};
  std::atomic<qint64> m_attenteMax{0};
  std::atomic<qint64> m_attenteControle{0};
  std::atomic<int> m_refus{0};
  std::thread m_fil;
};

// The other writer's longest waits over the iterations, and its refusals.
struct Attentes {
  double max = 0;
  double controle = 0;
  int refus = 0;
  void Ajouter(Ecrivain& ecrivain) {
    ecrivain.Arreter();
    max = qMax(max, ecrivain.AttenteMaxMs());
    controle = qMax(controle, ecrivain.AttenteControleMaxMs());
    refus += ecrivain.Refus();
  }
  void Compter(benchmark::State& etat, bool avecControle) const {
    etat.counters["attente_max_ms"] = max;
    if (avecControle) etat.counters["attente_controle_ms"] = controle;
    etat.counters["refus"] = refus;
  }
};

void Ferlune(benchmark::State& etat, const QString& modele, bool avecEcrivain) {
  FermerConnexion();
  etat.counters["Mo_avant"] = double(QFileInfo(modele).size()) / 1e6;
  QString fichier;
  std::unique_ptr<Ecrivain> ecrivain;
  Attentes attentes;
  Ferlune::Reglages reglages;
  reglages.avancement = [&ecrivain](const QString& phase, qint64, qint64) {
    if (ecrivain) ecrivain->controle = phase == u"controle";
  };
  for (auto _ : etat) {
    etat.PauseTiming();
    ecrivain.reset();
    fichier = Monde().Travail(modele);
    if (avecEcrivain) ecrivain = std::make_unique<Ecrivain>(fichier);
    etat.ResumeTiming();
    QString raison;
    if (!Ferlune::Compacter(fichier, reglages, &raison)) etat.SkipWithError(qPrintable(raison));
    etat.PauseTiming();
    if (ecrivain) attentes.Ajouter(*ecrivain);
    etat.ResumeTiming();
  }
  etat.counters["Mo_apres"] = double(QFileInfo(fichier).size()) / 1e6;
  if (avecEcrivain) attentes.Compter(etat, true);
}

// Raw: SQLite's in-place VACUUM, then its integrity check, on the same file.
void Brut(benchmark::State& etat, const QString& modele, bool avecEcrivain) {
  FermerConnexion();
  etat.counters["Mo_avant"] = double(QFileInfo(modele).size()) / 1e6;
  QString fichier;
  Attentes attentes;
  for (auto _ : etat) {
    etat.PauseTiming();
    fichier = Monde().Travail(modele);
    std::unique_ptr<Ecrivain> ecrivain;
    if (avecEcrivain) ecrivain = std::make_unique<Ecrivain>(fichier);
    etat.ResumeTiming();
    {
      SQLiteBrut brut(fichier, SQLITE_OPEN_READWRITE);
      sqlite3_stmt* controle = brut.Preparer("PRAGMA integrity_check");
      brut.Executer("VACUUM");
      if (brut.Pas(controle) != SQLITE_ROW ||
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(controle, 0))) != "ok")
        etat.SkipWithError("integrity_check");
      if (brut.Arreter(etat)) break;
    }
    etat.PauseTiming();
    if (ecrivain) attentes.Ajouter(*ecrivain);
    etat.ResumeTiming();
  }
  etat.counters["Mo_apres"] = double(QFileInfo(fichier).size()) / 1e6;
  if (avecEcrivain) attentes.Compter(etat, false);
}

void BM_Ferlune(benchmark::State& etat) { Ferlune(etat, Monde().Modele(), false); }
void BM_BrutVacuumEnPlaceEtControle(benchmark::State& etat) { Brut(etat, Monde().Modele(), false); }
void BM_FerluneAvecEcrivain(benchmark::State& etat) { Ferlune(etat, Monde().Modele(), true); }
void BM_BrutVacuumEnPlaceEtControleAvecEcrivain(benchmark::State& etat) { Brut(etat, Monde().Modele(), true); }
// The first compaction of a file made before: its one-time rewrite.
void BM_FerlunePremiereFois(benchmark::State& etat) { Ferlune(etat, Monde().Ancienne(), false); }
void BM_BrutVacuumEnPlaceEtControlePremiereFois(benchmark::State& etat) { Brut(etat, Monde().Ancienne(), false); }

BENCHMARK(BM_Ferlune)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BrutVacuumEnPlaceEtControle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FerluneAvecEcrivain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BrutVacuumEnPlaceEtControleAvecEcrivain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FerlunePremiereFois)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BrutVacuumEnPlaceEtControlePremiereFois)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
