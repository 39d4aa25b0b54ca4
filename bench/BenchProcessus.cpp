// The automatic processes on a database of 1,000,000 events and 100,000
// companies, each beside its raw baseline in the same run: a trigger of 20
// active rules of 11 slots against the same 20 duplicate reads and 240
// inserts in one transaction; the due-task window of ExecuterTaches against
// its plain SELECT; the company-name cache against a SELECT and one
// buffered write.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "automation/ModMaintenance.h"
#include "automation/ModProcessus.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <benchmark/benchmark.h>

namespace {

// All the benches run at this fixed instant on one database that Monde fills once. Preparer makes
// it active and sets the clock and two options before each loop. The program's side then calls the
// real functions, while the raw side closes the program's connection and opens the same file
// through SQLiteBrut. The dates bound on the raw side are written out from this instant, so they
// must move with it. The two benches that insert rows come last, as the others read the same
// table.
const QDateTime kMaintenant(QDate(2026, 3, 13), QTime(10, 15, 0));

// Eleven slots one after the other, each of them ended by a bar, the last one too. The first is
// "1;3;Relancer le client « 0 »;note|".
QString Onze() {
  QString texte;
  for (int i = 0; i < 11; ++i) texte += QStringLiteral("1;3;Relancer le client « %1 »;note|").arg(i);
  return texte;
}

// Fills the base with the companies, the events and the 20 rules while m_base is built, so the
// object is complete once constructed. It does not set the clock or the options; Preparer does.
class MondeProcessus {
 public:
  MondeProcessus()
      : m_base([](::Base& base) {
          auto executer = [&base](const QString& sql) {
            // Stops the process on a failed insert, rather than timing a base that is half filled.
            if (!base.Executer(sql)) qFatal("%s", qPrintable(base.DerniereErreur().description));
          };
          // One company in 10 is a private contact, which leaves 90,000 names for the cache. The
          // random number puts the names out of order in the table, so the sort has real work. The
          // names change from one process to the next, but both cache benches of a run read the
          // same ones.
          executer(QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
              "INSERT INTO Societes (Num, RaisonSociale, Categorie) SELECT i, 'Société n° ' || "
              "(abs(random()) % 100000) || ' l''Épi', CASE i % 10 WHEN 0 THEN 'CONTACTS PRIVES' ELSE 'CLIENTS' END FROM n"));
          // Events over six years, a few of them tasks of the window.
          executer(QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) SELECT "
              "1 + i % 100000, datetime('2021-01-01', '+' || (i % 2200) || ' days', '+' || (i % 86400) || ' seconds'), "
              "'2021-01-01 00:00:00', CASE i % 50 WHEN 0 THEN 'Systeme' ELSE 'jdupont' END, "
              "CASE i % 50 WHEN 0 THEN 'Processus (PRC' || i || ') (TRC3)' || char(13) || char(10) || "
              "'Création d''une tâche de rappel:x' ELSE 'Contact téléphonique n° ' || i END FROM n"));
          // Twenty rules with the same eleven slots; only the description differs. The texts are
          // bound as parameters, so their quotes, bars and semicolons need no escaping.
          for (int r = 0; r < 20; ++r) {
            if (!base.Executer(QStringLiteral("INSERT INTO Processus (Description, Actif, Confirmation, Declencheur, "
                                              "Param, Subordonne) VALUES (?, -1, 0, 2, '', ?)"),
                               {QStringLiteral("Règle %1 « appel »").arg(r), Onze()}))
              qFatal("regle");
          }
        }) {}
  const BaseTemporaire& Donnees() const { return m_base; }

 private:
  BaseTemporaire m_base;
};

MondeProcessus& Monde() {
  // Built at the first call, which Preparer makes before the timed loop, so the 1,100,000 inserts
  // are not measured.
  static MondeProcessus& monde = Banc::Garder<MondeProcessus>();
  return monde;
}

// The engine is at core's hook for one bench only.
struct Moteur {
  Moteur() { EnregistrerProcessus(); }
  // Takes the engine off the hook when the bench returns, so the benches after it run without one.
  ~Moteur() { DefinirMoteurProcessus(nullptr); }
};

// To be called first in each bench. The active base, the clock and the options belong to the whole
// process, and an earlier bench can have left other values in them.
void Preparer() {
  Monde().Donnees().Activer();
  Horloge::Fixer(kMaintenant);
  Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 0);
}

void BM_ExecuterTachesSansTacheDue(benchmark::State& etat) {
  Preparer();
  // The clock stands still, so each iteration asks about the same instant.
  for (auto _ : etat) ExecuterTaches();
}
BENCHMARK(BM_ExecuterTachesSansTacheDue)->Unit(benchmark::kMillisecond);

void BM_BrutSelectionDuCreneau(benchmark::State& etat) {
  Preparer();
  // The program's own connection is closed first, so that it does not stay open on the file beside
  // the raw one.
  FermerConnexion();
  SQLiteBrut brut(Monde().Donnees().Fichier());
  // The window includes its start and leaves out its end. From 2026-03-11 10:15 to 2026-03-13
  // 22:15 is 2.5 days; with 1,000,000 events spread over 2,200 days, about 450 a day, it holds
  // some 1,100 rows.
  sqlite3_stmt* selection =
      brut.Preparer("SELECT Num, NumSoc, Detail FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ?");
  for (auto _ : etat) {
    sqlite3_bind_text(selection, 1, "2026-03-11 10:15:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(selection, 2, "2026-03-13 22:15:00", -1, SQLITE_STATIC);
    while (brut.Pas(selection) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(selection, 2));
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the pass
    // ends here before the next one binds its dates.
    brut.Reprendre(selection);
  }
  // Errors are looked at once, after the loop, so that the check is not timed.
  if (!brut.Ok()) brut.Arreter(etat);
}
BENCHMARK(BM_BrutSelectionDuCreneau)->Unit(benchmark::kMillisecond);

void BM_CacheDesSocietes(benchmark::State& etat) {
  Preparer();
  const QString cache = Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt"));
  for (auto _ : etat) {
    // Each write starts with no file in place. The removal is part of the time measured.
    QFile::remove(cache);
    EcrireCacheSocietes();
  }
}
BENCHMARK(BM_CacheDesSocietes)->Unit(benchmark::kMillisecond);

void BM_BrutSelectionEtEcritureDesNoms(benchmark::State& etat) {
  Preparer();
  FermerConnexion();
  SQLiteBrut brut(Monde().Donnees().Fichier());
  // On this base the filters drop the 10,000 private contacts and keep 90,000 names. The collation
  // FRANCAIS must be known to this connection before the statement is prepared, or SQLite rejects
  // the query.
  sqlite3_stmt* selection = brut.Preparer(
      "SELECT RaisonSociale FROM Societes WHERE RaisonSociale NOT LIKE 'PARTICULIER%' AND "
      "Categorie <> 'CONTACTS PRIVES' AND length(RaisonSociale) > 2 ORDER BY RaisonSociale COLLATE FRANCAIS");
  const QString fichier = Chemins::FichierTemporaire(QStringLiteral("CacheBrut.txt"));
  for (auto _ : etat) {
    QByteArray tampon;
    while (brut.Pas(selection) == SQLITE_ROW) {
      // The pointer is not null here: a NULL name fails the NOT LIKE test and is not selected.
      tampon += reinterpret_cast<const char*>(sqlite3_column_text(selection, 0));
      tampon += "\r\n";
    }
    brut.Reprendre(selection);
    // One more line end after the last name, so the file closes with an empty line.
    tampon += "\r\n";
    QSaveFile f(fichier);
    if (f.open(QIODevice::WriteOnly)) f.write(tampon);
    // QSaveFile writes to a temporary file; commit puts it under its final name, replacing the one
    // of the iteration before.
    f.commit();
  }
  if (!brut.Ok()) brut.Arreter(etat);
}
BENCHMARK(BM_BrutSelectionEtEcritureDesNoms)->Unit(benchmark::kMillisecond);

// The change-signal poll of every tick when no signal is there, 10,000
// calls, beside 10,000 bare look-ups of the file's name.
void BM_SondageSansSignal(benchmark::State& etat) {
  Preparer();
  // Removed once before the loop, so the calls take the path without a signal.
  QFile::remove(Principale::Chemin + QStringLiteral("/maj.txt"));
  for (auto _ : etat)
    for (int i = 0; i < 10000; ++i) VerifierMajBase();
}
BENCHMARK(BM_SondageSansSignal)->Unit(benchmark::kMillisecond);

void BM_BrutExistenceDuFichier(benchmark::State& etat) {
  Preparer();
  // The path is built once, so the loop times the look-ups alone. With 10,000 of them in an
  // iteration, 1 ms shown is 100 ns for one.
  const QString signal = Principale::Chemin + QStringLiteral("/maj.txt");
  for (auto _ : etat)
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(QFileInfo::exists(signal));
}
BENCHMARK(BM_BrutExistenceDuFichier)->Unit(benchmark::kMillisecond);

// Last: these runs add rows to the window of the benches above.
// Each run is for another company: the duplicate test lets every rule pass.
void BM_DeclencherVingtRegles(benchmark::State& etat) {
  Preparer();
  // The name matters: an unnamed temporary would be destroyed at the end of this line and the loop
  // would run without the engine.
  const Moteur moteur;
  qint64 societe = 1;
  for (auto _ : etat) DeclencherProcessus(Declencheur::AppelIdentifie, {societe++});
  // An item is one rule, 20 for each trigger, and not one inserted row. The raw bench counts the
  // same way, so the two rates compare.
  etat.SetItemsProcessed(etat.iterations() * 20);
}
BENCHMARK(BM_DeclencherVingtRegles)->Unit(benchmark::kMillisecond);

void BM_BrutVingtLecturesEtDeuxCentQuaranteInsertions(benchmark::State& etat) {
  Preparer();
  FermerConnexion();
  // This bench writes, so it asks for read and write access; the other raw ones here pass no flag.
  SQLiteBrut brut(Monde().Donnees().Fichier(), SQLITE_OPEN_READWRITE);
  sqlite3_stmt* lecture = brut.Preparer(
      "SELECT Detail FROM Evenements WHERE NumSoc = ? AND DateEvenement >= ? AND Detail LIKE ?");
  sqlite3_stmt* ajout = brut.Preparer(
      "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) VALUES (?, ?, ?, ?, ?, ?)");
  // Kept in a variable because it is bound without a copy: its bytes must stay in place until the
  // last insert. It starts with "Processus (PRC", which the pattern of the read does not match, so
  // the added rows do not come back in the later reads.
  const QByteArray texte = QStringLiteral("Processus (PRC1) (TRC3)\r\nCréation d'une tâche de rappel:x").toUtf8();
  // Starts far above the companies of the bench before, which counts up from 1.
  qint64 societe = 50001;
  for (auto _ : etat) {
    // The write lock is taken at the start, so the 20 reads and the inserts share one transaction
    // and one commit.
    brut.Executer("BEGIN IMMEDIATE");
    for (int r = 0; r < 20; ++r) {
      sqlite3_bind_int64(lecture, 1, societe);
      sqlite3_bind_text(lecture, 2, "2026-03-11 10:15:00", -1, SQLITE_STATIC);
      sqlite3_bind_text(lecture, 3, "Processus automatique (PRC%", -1, SQLITE_STATIC);
      while (brut.Pas(lecture) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(lecture, 0));
      brut.Reprendre(lecture);
      // Twelve rows for a rule: 20 * 12 = 240 inserts in an iteration.
      for (int i = 0; i < 12; ++i) {
        sqlite3_bind_int64(ajout, 1, societe);
        sqlite3_bind_text(ajout, 2, "2026-03-14 10:15:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(ajout, 3, "2026-03-13 10:15:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(ajout, 4, "jdupont", -1, SQLITE_STATIC);
        sqlite3_bind_text(ajout, 5, texte.constData(), int(texte.size()), SQLITE_STATIC);
        sqlite3_bind_text(ajout, 6, "2026-03-13 10:15:00", -1, SQLITE_STATIC);
        // The insert must be finished before its parameters are bound again for the next row.
        brut.Finir(ajout);
      }
    }
    brut.Executer("COMMIT");
    ++societe;
  }
  if (!brut.Ok()) brut.Arreter(etat);
  etat.SetItemsProcessed(etat.iterations() * 20);
}
BENCHMARK(BM_BrutVingtLecturesEtDeuxCentQuaranteInsertions)->Unit(benchmark::kMillisecond);

}  // namespace
