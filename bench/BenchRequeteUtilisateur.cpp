// The runner of users' reports against raw SQLite C API code: a report of
// 100,000 companies read whole (a read-only connection of its own, the
// authorizer at prepare), against the same statement opened and stepped on
// a raw read-only connection reading the same values; and the test of a
// report (prepare only) on a base of 1,000,000 events, against a raw
// prepare of the same text.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/RequeteUtilisateur.h"

#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times the program's runner of report texts against direct calls of the C API, on the base that
// Monde supplies to all four benchmarks. The pair on kRapport reads whole results into lists of
// values; the pair on kEssai only gets a statement accepted and reads no row. Both sides of a pair
// open their connection inside the timed loop, so that the opening counts on each side.
const char* const kRapport = "select Num, RaisonSociale, CP, Ville, Categorie from Societes";
const char* const kEssai =
    "select Societes.RaisonSociale, count(*) from Societes, Evenements where Societes.Num = Evenements.NumSoc "
    "and Evenements.DateEvenement >= #parametre# and Evenements.Utilisateur = 'jdupont' group by 1 order by 2 desc";
// The same statement as kEssai with ?1 in place of #parametre#, a marker that SQLite itself cannot
// parse. A change to one text must be made to the other, or the two benchmarks no longer compare.
const char* const kEssaiSQLite =
    "select Societes.RaisonSociale, count(*) from Societes, Evenements where Societes.Num = Evenements.NumSoc "
    "and Evenements.DateEvenement >= ?1 and Evenements.Utilisateur = 'jdupont' group by 1 order by 2 desc";

// Companies are numbered 1 to 100,000 and event i goes to company 1 + i % 100000, so each company
// gets ten events: company 1 has events 100,000, 200,000 and so on. One event in three belongs to
// jdupont, the user that kEssai filters on.
BaseTemporaire& Monde() {
  return Banc::Garder<BaseTemporaire>([](Base& base) {
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, CP, Ville, Categorie) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 100000) SELECT i, 'SOCIÉTÉ ' || i || ' & Cie', 75000 + i % 900, 'Paris', "
        "'Clients' FROM n"));
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
        "ALL SELECT i + 1 FROM n WHERE i < 1000000) SELECT 1 + i % 100000, datetime('2026-01-01', (i % 365) || ' "
        "days'), CASE i % 3 WHEN 0 THEN 'jdupont' ELSE 'martin' END, 'Appel ' || i FROM n"));
  });
}

void Brut_Rapport100k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  qsizetype lignes = 0;
  for (auto _ : etat) {
    SQLiteBrut brut(monde.Fichier());
    sqlite3_stmt* requete = brut.Preparer(kRapport);
    QList<QVariantList> resultat;
    const int colonnes = sqlite3_column_count(requete);
    while (brut.Pas(requete) == SQLITE_ROW) {
      QVariantList ligne;
      ligne.reserve(colonnes);
      for (int c = 0; c < colonnes; ++c) ligne << ValeursBase::Lire(requete, c);
      resultat << std::move(ligne);
    }
    if (brut.Arreter(etat)) return;
    lignes = resultat.size();
    benchmark::DoNotOptimize(resultat);
  }
  etat.counters["lignes"] = double(lignes);
}

void RequeteUtilisateur_Rapport100k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  DemandeRequete demande;
  demande.texte = QString::fromLatin1(kRapport);
  qsizetype lignes = 0;
  for (auto _ : etat) {
    ResultatRequete resultat = RequeteUtilisateur(monde.Fichier()).Executer(demande);
    // The std::string made here lives until the end of the full statement, so the pointer from
    // c_str() is still valid during the call.
    if (!resultat.Reussie()) return etat.SkipWithError(resultat.message.toStdString().c_str());
    lignes = resultat.lignes.size();
    benchmark::DoNotOptimize(resultat);
  }
  etat.counters["lignes"] = double(lignes);
}

void Brut_Essai1MEvenements(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  for (auto _ : etat) {
    SQLiteBrut brut(monde.Fichier());
    // Nothing is bound to ?1, as the statement is never stepped.
    sqlite3_stmt* requete = brut.Preparer(kEssaiSQLite);
    benchmark::DoNotOptimize(requete);
    if (brut.Arreter(etat)) return;
  }
}

void RequeteUtilisateur_Essai1MEvenements(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  Principale::Perso.DefinirTexte(QStringLiteral("MonService"), QString());
  for (auto _ : etat) {
    const ResultatRequete resultat = RequeteUtilisateur(monde.Fichier()).Verifier(QString::fromLatin1(kEssai));
    if (!resultat.Reussie()) return etat.SkipWithError(resultat.message.toStdString().c_str());
  }
}

}  // namespace

// Both sides of a pair get the same fixed number of passes: 5 x 3 = 15 for a report, 50 x 3 = 150
// for a test.
BENCHMARK(Brut_Rapport100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(RequeteUtilisateur_Rapport100k)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_Essai1MEvenements)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(RequeteUtilisateur_Essai1MEvenements)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
