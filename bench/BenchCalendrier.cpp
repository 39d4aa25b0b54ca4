// The calendar screen on a journal of a million rows: the week's selection,
// a week of 300 events drawn, a month of 3,000 events drawn (and the memory
// its boxes take), and the opening on the first week; each next to the raw
// baseline of the same query stepped with SQLite alone.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "agenda/FormNewCal.h"
#include "agenda/TraceCalendrier.h"
#include "core/ControlesPartages.h"
#include "core/Horloge.h"
#include "shell/CadreEvt.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "ControleSQLite.h"
#include <malloc.h>

namespace {

// Times the calendar selection and screens against plain SQLite on one shared generated database.
// The first call to LeMonde builds and fills that database, and later calls only pin the clock and
// activate it again. Each bench goes through LeMonde, directly or by Ecran, before its timed loop,
// so the filling is never measured. The raw benches take only the file path and open their own
// connection. This login is also written out in the insert statements and in the raw benches'
// bound values, so all of them must change together.
const QString kLogin = QStringLiteral("jdupont");

// A failed insert ends the process through qFatal, so no bench runs on a half-filled journal. The
// "%s" keeps a percent sign in the error text from being read as a format.
void Remplir(Base& base, const QString& sql) {
  if (!base.Executer(sql)) qFatal("%s", qPrintable(base.DerniereErreur().description));
}

class MondeCalendrier {
 public:
  MondeCalendrier()
      : m_base([](Base& base) {
          // A million rows of forty users over four years, with companies.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
              "INSERT INTO Societes (Num, RaisonSociale, Categorie) SELECT i, 'Société n°' || i || ' d''Été', 'Clients' FROM n"));
          // These rows belong to user0 to user39, so the login filter must discard them. They
          // still fall in the measured dates: 996,700 rows over 1,460 days is about 682 a day.
          // When i is a multiple of 20000, NumSoc is 0 and matches no company.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 996700) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i % 20000, datetime('2024-01-01 08:00:00', '+' || (i % 1460) || ' days', '+' || ((i % 40) * 15) || ' minutes'), "
              "'2023-12-01 08:00:00', 'user' || (i % 40), 'Appel n°' || i || ' de M. O''Brien' FROM n"));
          // The user's month of March 2026: 3,000 events, 300 of them in the week of the 9th.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2699) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i % 20000 + 1, datetime('2026-03-01 08:00:00', '+' || (i % 24 + CASE WHEN i % 24 >= 8 THEN 7 ELSE 0 END) || ' days', "
              "'+' || ((i % 44) * 15) || ' minutes'), '2026-02-01 08:00:00', 'jdupont', CASE i % 3 WHEN 0 THEN 'Réunion d''équipe' "
              "WHEN 1 THEN 'Appeler M. Durand' ELSE 'Envoyer le devis' END FROM n"));
          // Offsets 0 to 6 give 9 to 15 March, the days the previous insert jumps over: there i %
          // 24 = 7 gives the 8th, and 8 becomes 15, the 16th. The week thus holds exactly these
          // 300 rows, and the month 2,700 + 300 = 3,000. The latest time is 43 * 15 minutes after
          // 08:00, 18:45, so no event spills into the next day.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i + 1, datetime('2026-03-09 08:00:00', '+' || (i % 7) || ' days', '+' || ((i % 44) * 15) || ' minutes'), "
              "'2026-02-01 08:00:00', 'jdupont', 'Appeler M. Durand n°' || i FROM n"));
        }) {
    // Qt reads this variable when the application object is built, so it has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    // 12 March 2026 is the Thursday of the week that holds the 300 events.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    m_base.Activer();
    ControlesPartages::Definir(ControlesPartages::CadreEvt, [](QWidget* parent) { return new CadreEvt(parent); });
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), kLogin);
  }
  QString Fichier() const { return m_base.Fichier(); }

  void Activer() const { m_base.Activer(); }

 private:
  BaseTemporaire m_base;
};

MondeCalendrier& LeMonde() {
  // Its own clock and database at each bench, whatever ran before.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
  static MondeCalendrier& monde = Banc::Garder<MondeCalendrier>();
  monde.Activer();
  return monde;
}

// Raw baseline: the same selection prepared and stepped with SQLite alone.
long long SelectionBrute(const QString& fichier, const char* sql, const QList<QByteArray>& valeurs) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &requete, nullptr);
  // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it copy the bytes.
  for (int i = 0; i < valeurs.size(); ++i) sqlite3_bind_text(requete, i + 1, valeurs.at(i).constData(), -1, SQLITE_TRANSIENT);
  long long lignes = 0;
  while (sqlite3_step(requete) == SQLITE_ROW) {
    // Adds up the byte lengths of Detail, column 4, so the result is a size in bytes and not a
    // number of rows.
    lignes += sqlite3_column_bytes(requete, 4);
  }
  // The statement goes first, as sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(requete);
  sqlite3_close(db);
  return lignes;
}

// The dates are text in year-to-second order, so comparing strings compares times. The upper bound
// is excluded: the 16th at midnight ends the week of the 9th. The LEFT JOIN keeps events without a
// company.
const char kSqlSemaine[] =
    "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, s.RaisonSociale, s.Categorie "
    "FROM Evenements e LEFT JOIN Societes s ON e.NumSoc >= 0 AND s.Num = e.NumSoc "
    "WHERE e.Utilisateur IN (?, 'Tous', 'Planning') AND e.DateEvenement >= ? AND e.DateEvenement < ? "
    "AND e.DateEvenement IS NOT e.DateCreationEvt ORDER BY e.DateEvenement DESC";
// Unlike the week's query, this one leaves out the 'Planning' user. The generated rows have none,
// so the counts here don't depend on it.
const char kSqlMois[] =
    "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, s.RaisonSociale, s.Categorie "
    "FROM Evenements e LEFT JOIN Societes s ON e.NumSoc >= 0 AND s.Num = e.NumSoc "
    "WHERE e.Utilisateur IN (?, 'Tous') AND e.DateEvenement >= ? AND e.DateEvenement < ? "
    "AND e.DateEvenement IS NOT e.DateCreationEvt ORDER BY e.DateEvenement DESC";

void BM_SelectionSemaine(benchmark::State& etat) {
  LeMonde();
  // Opened once outside the loop, whereas the raw bench opens, prepares and closes on each turn.
  auto base = OuvrirBase();
  size_t lignes = 0;
  for (auto _ : etat) lignes = Calendrier::SelectionSemaine(*base, kLogin, QDate(2026, 3, 9), Calendrier::Filtre()).lignes.size();
  etat.counters["lignes"] = double(lignes);
  etat.counters["total"] = base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toDouble();
}
BENCHMARK(BM_SelectionSemaine)->Unit(benchmark::kMillisecond);

void BM_SelectionSemaine_Brute(benchmark::State& etat) {
  const QString fichier = LeMonde().Fichier();
  for (auto _ : etat)
    benchmark::DoNotOptimize(SelectionBrute(fichier, kSqlSemaine, {"jdupont", "2026-03-09 00:00:00", "2026-03-16 00:00:00"}));
}
BENCHMARK(BM_SelectionSemaine_Brute)->Unit(benchmark::kMillisecond);

FormNewCal& Ecran() {
  // Runs before the static below, so the database is active when the screen is first constructed.
  LeMonde();
  static FormNewCal& ecran = Banc::Garder<FormNewCal>();
  return ecran;
}

void BM_SemaineDe300Evenements(benchmark::State& etat) {
  FormNewCal& ecran = Ecran();
  // The click is made once, untimed; the loop measures the refresh alone.
  ecran.Image10_Click();
  for (auto _ : etat) ecran.ActualiserCalendrier();
  etat.counters["boites"] = double(ecran.Boites().size());
}
BENCHMARK(BM_SemaineDe300Evenements)->Unit(benchmark::kMillisecond);

void BM_SemaineDe300Evenements_Brute(benchmark::State& etat) {
  const QString fichier = LeMonde().Fichier();
  for (auto _ : etat)
    benchmark::DoNotOptimize(SelectionBrute(fichier, kSqlSemaine, {"jdupont", "2026-03-09 00:00:00", "2026-03-16 00:00:00"}));
}
BENCHMARK(BM_SemaineDe300Evenements_Brute)->Unit(benchmark::kMillisecond);

// The heap in use, in megabytes.
double MemoireMo() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_MoisDe3000Evenements(benchmark::State& etat) {
  LeMonde();
  // A screen of its own, so that every box of the month is made here.
  const double avant = MemoireMo();
  FormNewCal ecran;
  ecran.Image9_Click();
  // Taken before the loop, so that memory used by the repeated refreshes stays out of the figure.
  const double apres = MemoireMo();
  for (auto _ : etat) ecran.ActualiserCalendrier();
  etat.counters["boites"] = double(ecran.Boites().size());
  etat.counters["Mo_boites"] = apres - avant;
}
BENCHMARK(BM_MoisDe3000Evenements)->Unit(benchmark::kMillisecond);

void BM_MoisDe3000Evenements_Brute(benchmark::State& etat) {
  const QString fichier = LeMonde().Fichier();
  for (auto _ : etat) benchmark::DoNotOptimize(SelectionBrute(fichier, kSqlMois, {"jdupont", "2026-03-01 00:00:00", "2026-04-01 00:00:00"}));
}
BENCHMARK(BM_MoisDe3000Evenements_Brute)->Unit(benchmark::kMillisecond);

void BM_OuvertureCalendrier(benchmark::State& etat) {
  LeMonde();
  for (auto _ : etat) {
    // Built and destroyed within each turn, so the time includes the destructor.
    FormNewCal ecran;
    benchmark::DoNotOptimize(ecran.Boites().size());
  }
}
BENCHMARK(BM_OuvertureCalendrier)->Unit(benchmark::kMillisecond);

}  // namespace
