// The finance list of a company with 500 financial documents (among 5,000
// of other companies), on a file database: the rows read, and the list
// filled (InitFinance), beside raw SQLite C API code reading the same rows.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "events/ElementsFinanciers.h"
#include "events/PanneauFinance.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

constexpr int kSociete = 1;
constexpr int kDocuments = 500;
constexpr int kAutres = 5000;

const char* const kTypes[] = {"Devis", "Facture", "Proposition commerciale", "Avoir", "Bon de commande"};

class MondeFinance {
 public:
  MondeFinance()
      : m_base([](Base& base) {
          for (int i = 0; i < kDocuments + kAutres; ++i) {
            // The first 500 rows go to company 1 and the rest to companies 2 to 301, so row 500
            // goes to 2 + 500 % 300 = 202. No other row can fall on company 1, which keeps its
            // count at exactly 500.
            const int societe = i < kDocuments ? kSociete : 2 + i % 300;
            // Company 1 gets 500 consecutive days, one document a day, so ordering its rows by
            // date leaves no ties.
            const QDate jour = QDate(2020, 1, 1).addDays(i % 1500);
            (void)base.Executer(
                QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalHT, TotalTTC, Etat, MontantRegle, "
                               "DateReglement) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {societe, QString::fromUtf8(kTypes[i % 5]), jour.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                 100.0 + i, 120.0 + i * 1.2, i % 2 ? QStringLiteral("Non réglé") : QStringLiteral("Réglé"),
                 i % 2 ? QVariant() : QVariant(120.0 + i * 1.2),
                 i % 2 ? QVariant() : QVariant(jour.addDays(30).toString(QStringLiteral("yyyy-MM-dd 00:00:00")))});
          }
        }) {
    // Qt reads this variable when the application object is constructed, so it must be set before
    // AssurerApplication; set later, it would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    // Activated before the panel exists, so that whatever the panel reads while being built or
    // shown comes from this base.
    m_base.Activer();
    m_panneau = std::make_unique<PanneauFinance>(
        SocieteAffaires{[] { return QString::number(kSociete); }, [] { return QString(); }, [] { return QString(); },
                        [] { return 1; }, {}});
    m_panneau->resize(700, 400);
    // The panel is shown, on the offscreen platform, so that filling its list happens in a visible
    // widget of a fixed size.
    m_panneau->show();
  }
  PanneauFinance& Panneau() { return *m_panneau; }
  QString Fichier() const { return m_base.Fichier(); }
  void Activer() const { m_base.Activer(); }

 private:
  BaseTemporaire m_base;
  // Declared after the base, so the panel would be destroyed before the data it displays.
  std::unique_ptr<PanneauFinance> m_panneau;
};

MondeFinance& LeMonde() {
  static MondeFinance& monde = Banc::Garder<MondeFinance>();
  return monde;
}

// The panel and its rows are prepared before the loop, so only the refill of an already shown list
// is timed. The counter should read 500; any other value means the list does not match the
// company's documents.
void InitFinance_500(benchmark::State& etat) {
  MondeFinance& monde = LeMonde();
  monde.Activer();
  for (auto _ : etat) monde.Panneau().InitFinance();
  etat.counters["lignes"] = monde.Panneau().ListeFinance()->count();
}

// Only the reading of the rows, without the list: set against InitFinance_500, it tells how much
// of the time goes into the widgets.
void LireDocuments_500(benchmark::State& etat) {
  LeMonde().Activer();
  qsizetype lignes = 0;
  for (auto _ : etat) lignes = Finances::LireDocumentsPartages(kSociete)->size();
  etat.counters["lignes"] = double(lignes);
}

// The same rows through the C API, each column read, no row text made.
void Brut_500(benchmark::State& etat) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const char* sql = "SELECT Num, DateCreation, TypeDocument, TotalHT, TotalTTC, Etat, MontantRegle, DateReglement "
                    "FROM Finance WHERE NumSoc = ? ORDER BY DateCreation, Num";
  qint64 octets = 0;
  for (auto _ : etat) {
    // Preparing, binding and finalizing are inside the loop, so each iteration carries the full
    // cost of a query, not just of its steps.
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &requete, nullptr);
    sqlite3_bind_int(requete, 1, kSociete);
    while (sqlite3_step(requete) == SQLITE_ROW) {
      // These are the text columns. Documents with an odd index have no settlement date: the
      // column is then NULL, sqlite3_column_text returns a null pointer and QString::fromUtf8
      // turns it into an empty string of size 0. The NULL settled amount read below likewise
      // counts as 0.0.
      for (int c : {1, 2, 5, 7})
        octets += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, c))).size();
      octets += sqlite3_column_int(requete, 0) + qint64(sqlite3_column_double(requete, 3) + sqlite3_column_double(requete, 4) +
                                                        sqlite3_column_double(requete, 6));
    }
    sqlite3_finalize(requete);
  }
  // The sum has no meaning of its own; using it keeps the compiler from dropping the reads that
  // feed it.
  benchmark::DoNotOptimize(octets);
  sqlite3_close(db);
}

BENCHMARK(InitFinance_500)->Unit(benchmark::kMillisecond);
BENCHMARK(LireDocuments_500)->Unit(benchmark::kMillisecond);
BENCHMARK(Brut_500)->Unit(benchmark::kMillisecond);

}  // namespace
