// The calendar's event boxes under the mouse, on a week of 300 events in a
// journal of 100,000 rows: a drag step, a hover, the opening of the event
// menu and a drop (the re-planning statement and the refresh of the box);
// each next to its raw baseline in the same run (the bare widget moves, and
// the same statements stepped with SQLite alone).

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "agenda/CadresEvenements.h"
#include "agenda/FormNewCal.h"
#include "core/ControlesPartages.h"
#include "core/Horloge.h"
#include "shell/CadreEvt.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

void Remplir(Base& base, const QString& sql) {
  // A failed fill ends the program, since timings over a partly filled journal would mean nothing.
  // The "%s" keeps a percent sign in the message from being read as a format.
  if (!base.Executer(sql)) qFatal("%s", qPrintable(base.DerniereErreur().description));
}

class MondeCadres {
 public:
  MondeCadres()
      : m_base([](Base& base) {
          // 2,000 companies numbered from 1, with accents and a quote in their names; the doubled
          // quotes are SQL escapes for one.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
              "INSERT INTO Societes (Num, RaisonSociale, Categorie) SELECT i, 'Société n°' || i || ' d''Été', 'Clients' FROM n"));
          // 99,700 background events spread over 1,460 days from 2024. Their users run from user0
          // to user39, none of them jdupont, so they burden the queries without adding boxes to
          // his week.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99700) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i % 2000, datetime('2024-01-01 08:00:00', '+' || (i % 1460) || ' days'), '2023-12-01 08:00:00', "
              "'user' || (i % 40), 'Appel n°' || i FROM n"));
          // The 300 events of the week of Monday 9 March 2026, which bring the journal to 100,000.
          // Event 100 falls on 11 March (100 % 7 = 2 days) at 11:00 (100 % 44 = 12 quarter hours
          // after 8:00); the last start of a day is 18:45.
          Remplir(base, QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
              "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
              "SELECT i + 1, datetime('2026-03-09 08:00:00', '+' || (i % 7) || ' days', '+' || ((i % 44) * 15) || ' minutes'), "
              "'2026-02-01 08:00:00', 'jdupont', 'Rendez-vous chez M. Durand n°' || i FROM n"));
        }) {
    // Has to be set before the application exists, as Qt picks its platform plugin at that moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    // A Tuesday inside the seeded week, so the real date has no bearing on what is measured.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    m_base.Activer();
    ControlesPartages::Definir(ControlesPartages::CadreEvt, [](QWidget* parent) { return new CadreEvt(parent); });
    // The same name as in the 300 seeded events; with another user the week would hold no box for
    // the benches to work on.
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    // Built last: the clock, the active database, the box factory and the user name set above must
    // all be in place for it.
    m_ecran = std::make_unique<FormNewCal>();
    m_ecran->show();
  }
  QString Fichier() const { return m_base.Fichier(); }
  FormNewCal& Ecran() { return *m_ecran; }
  // The first box of the week and its event.
  QWidget* Cadre() { return m_ecran->CadresVisibles().value(0); }

  void Activer() const { m_base.Activer(); }

 private:
  // Declared before the screen, so it is destroyed after it and the database outlives the form
  // that uses it.
  BaseTemporaire m_base;
  std::unique_ptr<FormNewCal> m_ecran;
};

MondeCadres& LeMonde() {
  // Its own clock and database at each bench, whatever ran before.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
  // Built once for all benches, so what BM_Depot writes stays in the database for those that run
  // later.
  static MondeCadres& monde = Banc::Garder<MondeCadres>();
  monde.Activer();
  return monde;
}

// sendEvent runs the handler before it returns, so its whole cost falls in the loop. For a move,
// the button is NoButton and the held ones go in tenus; for a release, the released button is no
// longer among them.
void Souris(QWidget* w, QEvent::Type genre, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons tenus) {
  QMouseEvent e(genre, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, tenus, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Up and down by one quarter hour, the button held.
void BM_PasDeGlissement(benchmark::State& etat) {
  QWidget* cadre = LeMonde().Cadre();
  // One press before the loop starts the drag, and the moves timed below all belong to it.
  Souris(cadre, QEvent::MouseButtonPress, QPoint(10, 30), Qt::LeftButton, Qt::LeftButton);
  bool bas = true;
  for (auto _ : etat) {
    // The press was at y = 30, so 40 and 20 are 10 pixels below and above it: the box goes down
    // one step, then back up, and never drifts away.
    Souris(cadre, QEvent::MouseMove, QPoint(10, bas ? 40 : 20), Qt::NoButton, Qt::LeftButton);
    bas = !bas;
  }
  Souris(cadre, QEvent::MouseButtonRelease, QPoint(10, 30), Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_PasDeGlissement)->Unit(benchmark::kMicrosecond);

void BM_PasDeGlissement_Brut(benchmark::State& etat) {
  QWidget* cadre = LeMonde().Cadre();
  bool bas = true;
  for (auto _ : etat) {
    // The same 10 pixels down and up as in the drag, without the mouse handling.
    cadre->move(cadre->x(), cadre->y() + (bas ? 10 : -10));
    bas = !bas;
  }
}
BENCHMARK(BM_PasDeGlissement_Brut)->Unit(benchmark::kMicrosecond);

void BM_Survol(benchmark::State& etat) {
  QWidget* cadre = LeMonde().Cadre();
  int x = 10;
  for (auto _ : etat) {
    // No button is held, which makes this a hover and not a drag. The position changes from pass
    // to pass, so two events in a row are never the same.
    Souris(cadre, QEvent::MouseMove, QPoint(x, 12), Qt::NoButton, Qt::NoButton);
    x = x == 10 ? 20 : 10;
  }
}
BENCHMARK(BM_Survol)->Unit(benchmark::kMicrosecond);

// Raw baseline: the panel's two texts set and the panel moved by hand.
void BM_Survol_Brut(benchmark::State& etat) {
  FormNewCal& ecran = LeMonde().Ecran();
  QFrame* detail = ecran.FrmDetail();
  auto* titre = detail->findChild<QLabel*>(QStringLiteral("Label3"));
  auto* corps = detail->findChild<QLabel*>(QStringLiteral("Label2"));
  // Read once before the loop, so the baseline doesn't pay for the property lookup.
  const QString texte = LeMonde().Cadre()->property("Text").toString();
  int x = 300;
  for (auto _ : etat) {
    titre->setText(texte.left(10));
    // The number added changes the text in each pass (300, then 310); a label given the text it
    // already shows would have nothing to lay out again.
    corps->setText(texte.mid(10) + QString::number(x));
    detail->move(x, 200);
    detail->show();
    x = x == 300 ? 310 : 300;
  }
}
BENCHMARK(BM_Survol_Brut)->Unit(benchmark::kMicrosecond);

void BM_OuvertureMenu(benchmark::State& etat) {
  FormNewCal& ecran = LeMonde().Ecran();
  QWidget* cadre = LeMonde().Cadre();
  for (auto _ : etat) {
    // The right press is what opens the menu.
    Souris(cadre, QEvent::MouseButtonPress, QPoint(10, 12), Qt::RightButton, Qt::RightButton);
    // Hidden again so that the next press opens it from the closed state; this is part of the
    // time.
    ecran.MenuEvt()->hide();
  }
}
BENCHMARK(BM_OuvertureMenu)->Unit(benchmark::kMicrosecond);

// Raw baseline: the Detail read stepped with SQLite alone.
void BM_OuvertureMenu_Brut(benchmark::State& etat) {
  const QString fichier = LeMonde().Fichier();
  // The box carries the Num of its event in this property, and the statement below looks it up by
  // that number.
  const qint32 num = LeMonde().Cadre()->property("Data").toInt();
  sqlite3* db = nullptr;
  sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  // Prepared outside the loop, which times just the binding, the steps and the reset.
  sqlite3_prepare_v2(db, "SELECT Detail, NumSoc FROM Evenements WHERE Num = ?", -1, &requete, nullptr);
  for (auto _ : etat) {
    sqlite3_bind_int(requete, 1, num);
    while (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_bytes(requete, 0));
    // SQLite refuses a new binding on a statement that has been stepped and not reset.
    sqlite3_reset(requete);
  }
  // Statements go before the connection: sqlite3_close fails with SQLITE_BUSY while one is still
  // open.
  sqlite3_finalize(requete);
  sqlite3_close(db);
}
BENCHMARK(BM_OuvertureMenu_Brut)->Unit(benchmark::kMicrosecond);

// The drop's work once confirmed: the statement, then the box redrawn.
void BM_Depot(benchmark::State& etat) {
  FormNewCal& ecran = LeMonde().Ecran();
  const qint32 num = LeMonde().Cadre()->property("Data").toInt();
  auto base = OuvrirBase();
  bool jeudi = true;
  for (auto _ : etat) {
    // Thursday and Friday in turn, so each pass writes a date that differs from the stored one.
    // Both lie in the week shown, so the box stays on screen.
    const QDateTime quand(QDate(2026, 3, jeudi ? 12 : 13), QTime(9, 30));
    if (!Calendrier::Replanifier(*base, num, quand, QStringLiteral("jdupont"))) etat.SkipWithError("écriture");
    // Comes after the write, because the box is refreshed from what the database now holds.
    ecran.MajEvt(num);
    jeudi = !jeudi;
  }
}
BENCHMARK(BM_Depot)->Unit(benchmark::kMillisecond);

// Raw baseline: the same UPDATE and the refresh's SELECT with SQLite alone.
void BM_Depot_Brut(benchmark::State& etat) {
  const QString fichier = LeMonde().Fichier();
  const qint32 num = LeMonde().Cadre()->property("Data").toInt();
  sqlite3* db = nullptr;
  sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* maj = nullptr;
  // The CASE adds the note in front of Detail only if it isn't there yet, so the text grows at the
  // first pass and not at the thousands that follow. coalesce is needed because joining text to
  // NULL gives NULL.
  sqlite3_prepare_v2(db,
                     "UPDATE Evenements SET DtMAJ = ?, DateEvenement = ?, Detail = CASE WHEN instr(coalesce(Detail, ''), ?) > 0 "
                     "THEN Detail ELSE ? || coalesce(Detail, '') END WHERE Num = ?",
                     -1, &maj, nullptr);
  sqlite3_stmt* lecture = nullptr;
  // The LEFT JOIN keeps an event whose company doesn't exist; its name and category then come back
  // NULL.
  sqlite3_prepare_v2(db,
                     "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, s.RaisonSociale, s.Categorie "
                     "FROM Evenements e LEFT JOIN Societes s ON e.NumSoc >= 0 AND s.Num = e.NumSoc "
                     "WHERE e.Num = ? AND e.Utilisateur IN (?, 'Tous') AND e.DateEvenement >= ? AND e.DateEvenement < ?",
                     -1, &lecture, nullptr);
  bool jeudi = true;
  for (auto _ : etat) {
    sqlite3_bind_text(maj, 1, "2026-03-10 08:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(maj, 2, jeudi ? "2026-03-12 09:30:00" : "2026-03-13 09:30:00", -1, SQLITE_STATIC);
    // Parameter 3 is the short text searched for and 4 the full line put in front; the first must
    // be contained in the second, or the note would be added at each pass.
    sqlite3_bind_text(maj, 3, "Planification modifiée", -1, SQLITE_STATIC);
    sqlite3_bind_text(maj, 4, "Planification modifiée par jdupont\r\n", -1, SQLITE_STATIC);
    sqlite3_bind_int(maj, 5, num);
    // No transaction is open, so each UPDATE commits by itself and its disk writes are part of the
    // time.
    sqlite3_step(maj);
    sqlite3_reset(maj);
    sqlite3_bind_int(lecture, 1, num);
    sqlite3_bind_text(lecture, 2, "jdupont", -1, SQLITE_STATIC);
    sqlite3_bind_text(lecture, 3, "2026-03-09 00:00:00", -1, SQLITE_STATIC);
    // The week is half open: from 9 March 00:00 included to 16 March 00:00 excluded.
    sqlite3_bind_text(lecture, 4, "2026-03-16 00:00:00", -1, SQLITE_STATIC);
    while (sqlite3_step(lecture) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_bytes(lecture, 4));
    sqlite3_reset(lecture);
    jeudi = !jeudi;
  }
  sqlite3_finalize(maj);
  sqlite3_finalize(lecture);
  sqlite3_close(db);
}
BENCHMARK(BM_Depot_Brut)->Unit(benchmark::kMillisecond);

}  // namespace
