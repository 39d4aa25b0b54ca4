// The activity of one user over 20,000 events of the last year (the ticked
// types counted by month) against a raw loop of the same query reading each
// row's text and reading its type with TypeEvenement.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "events/ModEvenements.h"
#include "reporting/Activite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times the monthly activity count of one user against raw SQLite reading the same year of events.
// Monde seeds one temporary base for both benches: the raw loop steps a single prepared statement
// and turns each detail into its type, while the other calls Activite::Compter on a read-only
// connection. The present is pinned to 11 March 2026 at noon, and the raw SQL repeats that instant
// as text, so the two have to change together.
const QDateTime kMaintenant(QDate(2026, 3, 11), QTime(12, 0));

// The recursive query numbers the rows 1 to 20,000 and spreads them over i % 350 days from 20
// March 2025, so the latest falls on 4 March 2026. The whole set lies inside the 365 days before
// kMaintenant; moving either date could drop rows from the count.
BaseTemporaire& Monde() {
  return Banc::Garder<BaseTemporaire>([](Base& base) {
    (void)base.Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) WITH RECURSIVE n(i) AS "
        "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) SELECT 1 + i % 500, "
        "datetime('2025-03-20', (i % 350) || ' days'), '2025-03-01 00:00:00', 'jdupont', "
        "CASE i % 4 WHEN 0 THEN 'Appel de M. Durand ' || i WHEN 1 THEN 'Visite du site ' || i "
        "WHEN 2 THEN 'Devis n° ' || i ELSE 'Note sur l''échange ' || i END FROM n"));
  });
}

void Brut_ActiviteTypes20k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  SQLiteBrut brut(monde.Fichier());
  sqlite3_stmt* requete = brut.Preparer(
      "SELECT DateEvenement, Detail FROM Evenements WHERE Utilisateur = 'jdupont' AND DateEvenement > "
      "datetime('2026-03-11 12:00:00', '-365 days')");
  int lignes = 0;
  for (auto _ : etat) {
    lignes = 0;
    while (brut.Pas(requete) == SQLITE_ROW) {
      const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(requete, 0));
      benchmark::DoNotOptimize(date);
      // The text is fetched before its byte count: sqlite3_column_text may convert the value, and
      // sqlite3_column_bytes then gives the length of that UTF-8 form.
      const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, 1));
      const QString type = TypeEvenement(QString::fromUtf8(texte, sqlite3_column_bytes(requete, 1)));
      benchmark::DoNotOptimize(type.size());
      ++lignes;
    }
    if (!brut.Reprendre(requete) || brut.Arreter(etat)) return;
  }
  etat.counters["lignes"] = lignes;
}
BENCHMARK(Brut_ActiviteTypes20k)->Unit(benchmark::kMillisecond);

void BM_CalculerActivite20k(benchmark::State& etat) {
  const BaseTemporaire& monde = Monde();
  std::shared_ptr<Base> base = Base::Ouvrir(monde.Fichier(), ModeOuverture::LectureSeule);
  if (!base) {
    etat.SkipWithError("base");
    return;
  }
  const QStringList cochees{QStringLiteral("Contact téléphonique"), QStringLiteral("Rendez-vous / Entretien")};
  int total = 0;
  for (auto _ : etat) {
    const Activite::Compteurs compteurs = Activite::Compter(*base, QStringLiteral("jdupont"), cochees, kMaintenant);
    total = 0;
    for (int n : compteurs) total += n;
    benchmark::DoNotOptimize(total);
  }
  etat.counters["comptees"] = total;
}
BENCHMARK(BM_CalculerActivite20k)->Unit(benchmark::kMillisecond);

}  // namespace
