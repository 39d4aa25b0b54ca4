// The calendar's planning view on 10,000 candidate rows of one user (among
// 200,000 rows of others): the whole load up to the cap of 200 bars, the
// drawing model alone, and one scroll step of the bars; each next to its raw
// baseline (the same selection stepped with SQLite alone; the same bars
// moved as plain widgets).

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "agenda/FormNewCal.h"
#include "agenda/TracePlanning.h"
#include "core/ControlesPartages.h"
#include "core/Horloge.h"
#include "shell/CadreEvt.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// The benches share one seeded database. LeMonde builds it at the first call, then makes it active
// again at each call with the same clock and login. The program's benches drive FormNewCal or
// TracerPlanning. The raw ones take the same file or plain widgets and do no more than the bare
// work. Loading, screen construction and counters stay outside the timed loops. The dates bound in
// SelectionBrute are written by hand for the clock set here, so a change of day or login has to be
// made on both sides.
const QString kLogin = QStringLiteral("jdupont");

// A failed insert ends the process at once: with a table left empty the benches would still run
// and give times that mean nothing.
void Remplir(Base& base, const QString& sql) {
  if (!base.Executer(sql)) qFatal("%s", qPrintable(base.DerniereErreur().description));
}

// The base is filled in the initialiser list, so the rows are there before the body sets the
// application, the clock and the login. The seed writes 'jdupont' and 'Planning' in its SQL; the
// first must stay equal to kLogin, or the selection finds none of the user's 9,000 rows.
class MondePlanning {
 public:
  MondePlanning()
      : m_base([](Base& base) {
          // The recursive query counts from 1 to 2,000 inside SQLite, which spares one statement
          // per row. One company in 50, 40 in all, is in the category 'DELETED'. The doubled
          // quotes give names with an apostrophe.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
              "INSERT INTO Societes (Num, RaisonSociale, Categorie) SELECT i, 'Société n°' || i || ' d''Été', "
              "CASE WHEN i % 50 = 0 THEN 'DELETED' ELSE 'Clients' END FROM n"));
          // The rows to be passed over: 40 users of 5,000 rows, none of them 'jdupont' or
          // 'Planning'. Their dates run from 2025-06-01 to 2026-07-05, across the planning's
          // window, so the date alone does not rule them out.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i % 2000 + 1, datetime('2025-06-01 08:00:00', '+' || (i % 400) || ' days'), '2025-05-01 08:00:00', "
              "'user' || (i % 40), 'Appel n°' || i FROM n"));
          // The candidates: 9,000 planned actions of the user and 1,000 shared entries.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i % 2000 + 1, datetime('2026-03-02 09:00:00', '+' || (i % 60) || ' days'), '2026-02-01 08:00:00', 'jdupont', "
              "CASE i % 4 WHEN 0 THEN 'Réunion d''équipe pendant 2 jours' WHEN 1 THEN 'Appeler M. O''Brien' "
              "WHEN 2 THEN 'Congés pendant 5 jours' ELSE 'Envoyer le devis' END FROM n"));
          // The dates run from 2026-02-20 to 2026-04-20, inside the bounds that SelectionBrute
          // sets for 'Planning', so all 1,000 rows are candidates.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i % 2000 + 1, datetime('2026-02-20 09:00:00', '+' || (i % 60) || ' days'), '2026-01-01 08:00:00', 'Planning', "
              "'Salon pendant 3 jours' FROM n"));
        }) {
    // Qt reads this variable when the application object is created, so it must be set before
    // AssurerApplication. Without it the benches would need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    m_base.Activer();
    // Registers the function that builds a CadreEvt under a given parent. It is done once here;
    // Activer does not repeat it.
    ControlesPartages::Definir(ControlesPartages::CadreEvt, [](QWidget* parent) { return new CadreEvt(parent); });
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), kLogin);
  }
  QString Fichier() const { return m_base.Fichier(); }
  // Sets again what another bench of the same process can have changed: the active database, the
  // clock and the login. The values must stay those of the constructor.
  void Activer() const {
    m_base.Activer();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), kLogin);
  }

 private:
  BaseTemporaire m_base;
};

MondePlanning& LeMonde() {
  // Its own clock and database at each bench, whatever ran before.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
  // The reference is set at the first call, so the 212,000 rows are inserted once and later calls
  // pay for Activer alone.
  static MondePlanning& monde = Banc::Garder<MondePlanning>();
  
  monde.Activer();
  return monde;
}

// The request that the screenless calls use. Its day is that of the fixed clock, and the displayed
// user and the login are both kLogin.
Calendrier::DemandePlanning Demande() {
  Calendrier::DemandePlanning demande;
  demande.consultee = QDate(2026, 3, 11);
  demande.utilisateurAffiche = kLogin;
  demande.login = kLogin;
  return demande;
}

// The placeholders are, in order: the lowest date of all, the login, the two ends of the shared
// entries' window, and the lowest date of the other branch. A shared entry of 2026-02-20 passes by
// its window though it is before 2026-03-01. The left join keeps an event whose company does not
// exist. SelectionBrute reads columns 4 (Detail) and 6 (RaisonSociale) by position, so their
// places matter.
const char kSqlPlanning[] =
    "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, e.Utilisateur, s.RaisonSociale, s.Categorie, "
    "s.Num AS NumSociete FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc "
    "WHERE e.DateEvenement > ? AND e.Utilisateur IN ('Planning', ?) AND ("
    "(e.Utilisateur = 'Planning' AND e.DateEvenement > ? AND e.DateEvenement < ?) OR ("
    "(e.DateCreationEvt IS NULL OR e.DateEvenement > e.DateCreationEvt) AND e.DateEvenement > ?)) "
    "ORDER BY e.NumSoc, e.DateEvenement";

// Raw baseline: the planning's selection prepared and stepped with SQLite alone.
long long SelectionBrute(const QString& fichier) {
  sqlite3* db = nullptr;
  // Opening and preparing are part of each call, and so of each timed iteration.
  sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(db, kSqlPlanning, -1, &requete, nullptr);
  // In the order of the placeholders of kSqlPlanning. With these bounds the 9,000 actions
  // (2026-03-02 to 2026-04-30) and the 1,000 shared entries all pass.
  const char* valeurs[] = {"2026-02-08 00:00:00", "jdupont", "2025-12-31 00:00:00", "2026-04-30 00:00:00", "2026-03-01 00:00:00"};
  // SQLite numbers parameters from 1, hence i + 1. SQLITE_STATIC makes no copy, which holds
  // because the literals outlive the statement.
  for (int i = 0; i < 5; ++i) sqlite3_bind_text(requete, i + 1, valeurs[i], -1, SQLITE_STATIC);
  // The sum makes SQLite produce the two texts of each row and gives the caller a result to keep.
  long long octets = 0;
  while (sqlite3_step(requete) == SQLITE_ROW) octets += sqlite3_column_bytes(requete, 4) + sqlite3_column_bytes(requete, 6);
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(requete);
  sqlite3_close(db);
  return octets;
}

void BM_ChargerPlanning(benchmark::State& etat) {
  LeMonde();
  FormNewCal ecran;
  // The click is made before the loop, so what it does is not timed.
  ecran.LabelFree_Click(9);
  for (auto _ : etat) ecran.ChargerPlanning();
  // The counters are worked out after the loop: the rows the selection returns beside the bars the
  // screen holds.
  auto base = OuvrirBase();
  etat.counters["candidates"] = double(Calendrier::SelectionPlanning(*base, Demande()).lignes.size());
  etat.counters["barres"] = double(ecran.Barres().size());
}
BENCHMARK(BM_ChargerPlanning)->Unit(benchmark::kMillisecond);

void BM_ChargerPlanning_Brute(benchmark::State& etat) {
  const QString fichier = LeMonde().Fichier();
  for (auto _ : etat) benchmark::DoNotOptimize(SelectionBrute(fichier));
}
BENCHMARK(BM_ChargerPlanning_Brute)->Unit(benchmark::kMillisecond);

void BM_TracerPlanning(benchmark::State& etat) {
  LeMonde();
  auto base = OuvrirBase();
  // The rows are read once, so the loop times the drawing model without the database.
  const Calendrier::Selection selection = Calendrier::SelectionPlanning(*base, Demande());
  Calendrier::GeometriePlanning grille;
  // A fixed frame gives every iteration the same geometry to work in.
  grille.cadre = QRect(2700, 650, 12200, 8800);
  for (auto _ : etat) benchmark::DoNotOptimize(Calendrier::TracerPlanning(selection.lignes, Demande(), grille, QDate(2026, 3, 11)));
}
BENCHMARK(BM_TracerPlanning)->Unit(benchmark::kMillisecond);

// One scroll step of the list: the 200 bars move one row.
void BM_DefilerPlanning(benchmark::State& etat) {
  LeMonde();
  FormNewCal ecran;
  ecran.show();
  ecran.LabelFree_Click(9);
  // The events of the first display are handled here, so that they do not fall in the first timed
  // step.
  QCoreApplication::processEvents();
  QScrollBar* barre = ecran.ListePlanning()->verticalScrollBar();
  int haut = 0;
  for (auto _ : etat) {
    // The position goes 1, 0, 1, 0. A scroll bar signals nothing when it is given the value it
    // already has, so a constant would time an empty call.
    haut = 1 - haut;
    barre->setValue(haut);
  }
  etat.counters["barres"] = double(ecran.Barres().size());
  // The scroll range goes with the result: at 0 the bar would hold its value at 0 and no step
  // would take place.
  etat.counters["rangs"] = double(barre->maximum());
}
BENCHMARK(BM_DefilerPlanning)->Unit(benchmark::kMicrosecond);

// Raw baseline: 200 plain widgets moved one row.
void BM_DefilerPlanning_Brute(benchmark::State& etat) {
  // Called for the application object, which must exist before the first QWidget.
  LeMonde();
  QWidget hote;
  hote.resize(1000, 700);
  QList<QWidget*> barres;
  for (int i = 0; i < 200; ++i) {
    auto* barre = new QWidget(&hote);
    // Columns 21 pixels apart that start again after 30 bars, rows 15 pixels apart. Bar 31 is at x
    // = 10 + 1 * 21 = 31 and y = 40 + 31 * 15 = 505. The host owns the bars and deletes them.
    barre->setGeometry(10 + i % 30 * 21, 40 + i * 15, 22, 16);
    barres << barre;
  }
  hote.show();
  int sens = 15;
  for (auto _ : etat) {
    // Up 15 pixels, then down 15, so the bars come back to their places after two iterations and
    // do not drift. No events are processed in the loop, here or in BM_DefilerPlanning, so later
    // painting is not counted.
    sens = -sens;
    for (QWidget* barre : barres) barre->move(barre->x(), barre->y() + sens);
  }
}
BENCHMARK(BM_DefilerPlanning_Brute)->Unit(benchmark::kMicrosecond);

}  // namespace
