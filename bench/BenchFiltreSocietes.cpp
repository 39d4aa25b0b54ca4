// The company filter with an event criterion matching 50,000 events of a
// base of 100,000 companies: the build (its one event query, through the
// runner as the filter screen runs it) followed by the companies the
// condition selects, against raw SQLite C API code running the same two
// statements (and, for reference, the event query alone); and the companies
// of a filter without event criterion, against the same statement on a raw
// connection.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/RequeteUtilisateur.h"
#include "reporting/FiltreSocietes.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

// Company i is in Lyon when i is a multiple of 3 and a client when i is even. Event i belongs to
// company 1 + (i * 7) % 100000; 7 shares no factor with 100,000, so each company gets exactly one
// event. Even events mention the offer: event 2 goes to company 15, event 4 to company 29. The
// 50,000 matching events thus point to 50,000 distinct companies, those with odd numbers.
BaseTemporaire& Monde() {
  return Banc::Garder<BaseTemporaire>([](Base& base) {
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Ville, CP, Categorie) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 100000) SELECT i, 'SOCIÉTÉ ' || i, CASE i % 3 WHEN 0 THEN 'Lyon' ELSE 'Paris' END, "
        "CASE i % 3 WHEN 0 THEN '69001' ELSE '75011' END, CASE i % 2 WHEN 0 THEN 'Clients' ELSE 'Prospects' END FROM n"));
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 100000) SELECT 1 + (i * 7) % 100000, datetime('2026-01-01', (i % 300) || ' days'), "
        "'jdupont', CASE i % 2 WHEN 0 THEN 'Envoi de l''offre ' || i ELSE 'Appel ' || i END FROM n"));
  });
}

// Walks the whole result and counts in C++ rather than with COUNT(*), so the cost of delivering
// each row is measured. The condition goes between parentheses and must not be empty, since SQLite
// rejects "WHERE ()".
qint64 Compter(Base& base, const QString& condition) {
  qint64 n = 0;
  for (Enregistrements e = base.OuvrirEnregistrements(QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE (") +
                                                      condition + u')');
       !e.EstFin(); e.Suivant())
    ++n;
  return n;
}

// The event query of the build, as it runs with its values.
constexpr const char* kEvenementsBrut =
    "SELECT NumSoc FROM Evenements WHERE DateEvenement < '2030-01-02 00:00:00' AND DateEvenement >= "
    "'1970-01-01 00:00:00' AND Detail LIKE '%offre%' ESCAPE '\\' ORDER BY Num";

void Brut_EvenementsSeuls50k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  SQLiteBrut brut(monde.Fichier());
  sqlite3_stmt* requete = brut.Preparer(kEvenementsBrut);
  qint64 lignes = 0;
  for (auto _ : etat) {
    // Reset in each iteration, so the counter reports the rows of one pass, 50,000 with this data,
    // and not a running total.
    lignes = 0;
    while (brut.Pas(requete) == SQLITE_ROW) ++lignes;
    if (!brut.Reprendre(requete) || brut.Arreter(etat)) return;
  }
  etat.counters["evenements"] = double(lignes);
}

// The two statements chained by hand: the first yields company numbers, which are written into the
// text of the second. That text changes with the data, so the second statement is prepared inside
// the timed loop, while the first is prepared once.
void Brut_EvenementEtListe50k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  SQLiteBrut brut(monde.Fichier());
  sqlite3_stmt* evenements = brut.Preparer(kEvenementsBrut);
  qint64 societes = 0;
  for (auto _ : etat) {
    std::string numeros;
    while (brut.Pas(evenements) == SQLITE_ROW) {
      // The comma goes before every number but the first, giving "15,29,43". For the 50,000
      // companies the list comes to about 294,000 characters, so parsing it is a real part of the
      // time.
      if (!numeros.empty()) numeros += ',';
      numeros += std::to_string(sqlite3_column_int64(evenements, 0));
    }
    if (!brut.Reprendre(evenements)) break;
    const std::string sql = "SELECT Num, RaisonSociale FROM Societes WHERE ( societes.num in (" + numeros + ") )";
    sqlite3_stmt* liste = nullptr;
    if (!brut.Lier(sqlite3_prepare_v2(brut.Db(), sql.c_str(), int(sql.size()), &liste, nullptr))) break;
    societes = 0;
    while (brut.Pas(liste) == SQLITE_ROW) {
      // Fetching the name makes SQLite deliver the text of each row, which merely stepping would
      // not require.
      benchmark::DoNotOptimize(sqlite3_column_text(liste, 1));
      ++societes;
    }
    // A new statement is prepared in each iteration, so each must be finalized here or they would
    // pile up on the connection.
    sqlite3_finalize(liste);
  }
  // The breaks in the loop also arrive here, so a failed step ends the benchmark without
  // publishing a counter.
  if (brut.Arreter(etat)) return;
  etat.counters["societes"] = double(societes);
}

// Two connections take part: the runner hands its own to the build, and the read-only one opened
// before the loop runs the resulting condition. The counter should equal that of
// Brut_EvenementEtListe50k; a difference means the two sides no longer select the same companies.
void FiltreSocietes_EvenementEtListe50k(benchmark::State& etat) {
  AssurerApplication();
  const BaseTemporaire& monde = Monde();
  auto base = Base::Ouvrir(monde.Fichier(), ModeOuverture::LectureSeule);
  const RequeteUtilisateur calcul(monde.Fichier());
  FiltreSocietes::Criteres criteres;
  criteres.action = QStringLiteral("offre");
  qint64 societes = 0;
  for (auto _ : etat) {
    FiltreSocietes::Construction faite;
    // The work fills faite by reference, so the outcome is checked before its condition is read:
    // an interrupted build could leave it incomplete.
    if (!calcul.ExecuterTravail([&](Base& lecture) { faite = FiltreSocietes::Construire(lecture, criteres); }).Reussie()) {
      etat.SkipWithError("construction interrompue");
      return;
    }
    societes = Compter(*base, faite.condition);
  }
  etat.counters["societes"] = double(societes);
}

void Brut_ListeFiltree100k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  SQLiteBrut brut(monde.Fichier());
  // Clients have even numbers and Lyon multiples of 3, so the rows selected are the multiples of
  // 6: 16,666 companies.
  sqlite3_stmt* requete = brut.Preparer(
      "SELECT Num, RaisonSociale FROM Societes WHERE ( Categorie = 'Clients' and ville like '%Lyon%' ESCAPE '\\' )");
  for (auto _ : etat) {
    qint64 n = 0;
    while (brut.Pas(requete) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(requete, 1));
      ++n;
    }
    if (!brut.Reprendre(requete) || brut.Arreter(etat)) return;
    benchmark::DoNotOptimize(n);
  }
}

void FiltreSocietes_ListeFiltree100k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  auto base = Base::Ouvrir(monde.Fichier(), ModeOuverture::LectureSeule);
  FiltreSocietes::Criteres criteres;
  criteres.categorie = QStringLiteral("Clients");
  criteres.ville = QStringLiteral("Lyon");
  qint64 societes = 0;
  // Without an event criterion the build runs directly on the connection that then lists the
  // companies, with no runner between. Building the condition is timed in every iteration along
  // with the list.
  for (auto _ : etat) societes = Compter(*base, FiltreSocietes::Construire(*base, criteres).condition);
  etat.counters["societes"] = double(societes);
}

}  // namespace

// A pass handles tens of thousands of rows, so the iteration count is fixed instead of being left
// to the library; the three repetitions show how far the times vary.
BENCHMARK(Brut_EvenementsSeuls50k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_EvenementEtListe50k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(FiltreSocietes_EvenementEtListe50k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_ListeFiltree100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(FiltreSocietes_ListeFiltree100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
