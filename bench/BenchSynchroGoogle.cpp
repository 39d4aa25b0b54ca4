// The Google run's own work against the tests' Google: 250 changed items,
// 2,000 events in the window, 5,000 links, 100,000 companies. The figure is
// the run's local time (its total minus the time the server reports it spent
// answering), beside a raw baseline in the same run: the three reads of the
// links, the window and the companies into hash maps, and one look-up of
// each item.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "PairGoogle.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Horloge.h"
#include "core/ServicesDossiers.h"
#include "events/ModEvenements.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"
#include "sync/TableSyncGCal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// The sizes must keep kChangements <= kFenetre <= kLiens <= kSocietes. Item 250 then has link 250,
// event 250 and company 250, whereas links 2,001 to 5,000 name events that have no row.
constexpr int kSocietes = 100000;
constexpr int kFenetre = 2000;
constexpr int kLiens = 5000;
constexpr int kChangements = 250;
// The raw baseline repeats this address inside its SQL text; both must change together, or its
// first read finds no link.
const QString kAgenda = QStringLiteral("equipe@group.calendar.google.com");

// Pads to five digits, so 7 gives evenement00007. The link rows and the items posted to the server
// both take their ids from here, which is what makes them match.
QString Id(int i) { return QStringLiteral("evenement%1").arg(i, 5, 10, QChar(u'0')); }

// Every item is a linked event that changed no later than its link: the run
// reads, looks up and leaves everything as it is, so that each iteration
// does the same work.
struct MondeGoogle {
  QTemporaryDir temporaire;
  PairGoogle google;
  BaseTemporaire base{[](Base& b) {
    for (int i = 1; i <= kSocietes; ++i)
      (void)b.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (?, ?)"),
                       {i, QStringLiteral("SOCIÉTÉ %1").arg(i)});
    // Event i gets number i and company i, so a link can name its event without a look-up. All of
    // them fall on the same date, inside the window.
    for (int i = 1; i <= kFenetre; ++i)
      (void)b.Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                      "Detail, DtMAJ) VALUES (?, ?, '2026-02-25 10:00:00', '2026-02-01 09:00:00', "
                                      "'marc', ?, '2026-02-18 09:00:00')"),
                       {i, i, QStringLiteral("Réunion numéro %1").arg(i)});
  }};

  // The order matters: CreerTableSyncGCal and OuvrirBase take no file, so the temporary database
  // must be made the active one before them, and the links can be inserted once their table
  // exists.
  MondeGoogle() {
    AssurerApplication();
    // qFatal ends the process, so no figure is printed when the local server did not start.
    if (!google.Pret()) qFatal("le Google local n'a pas démarré : %s", qPrintable(google.Erreur()));
    qputenv("TEMP", QFile::encodeName(temporaire.path()));
    base.Activer();
    CreerTableSyncGCal();
    auto connexion = OuvrirBase();
    Transaction t(*connexion);
    // NumEvt is written as text, and the raw baseline reads it back as a text key.
    for (int i = 1; i <= kLiens; ++i)
      (void)connexion->Executer(
          QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj) VALUES (?, ?, ?, '2026-02-19 12:00:00')"),
          {kAgenda, Id(i), QString::number(i)});
    (void)t.Valider();
    google.FixerHorloge(QStringLiteral("2026-02-19T08:00:00.000Z"));
    for (int i = 1; i <= kChangements; ++i) {
      // The description equals the Detail of event i, and 09:00Z is the stored 10:00 in a zone one
      // hour ahead of UTC. The item's update at 08:00 comes before the link's 12:00 on the same
      // day.
      google.Poser(kAgenda, QJsonObject{{"id", Id(i)},
                                        {"summary", QStringLiteral("Réunion")},
                                        {"description", QStringLiteral("Réunion numéro %1").arg(i)},
                                        {"start", QJsonObject{{"dateTime", "2026-02-25T09:00:00Z"}}},
                                        {"end", QJsonObject{{"dateTime", "2026-02-25T10:00:00Z"}}},
                                        {"updated", "2026-02-19T08:00:00Z"}});
    }
    // The event module's text functions are handed over as callbacks, and this has to be done
    // before the first run that reads an event's text.
    DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
    DefinirLecteursTexteEvenement({NettoyerDetail, InterpreterDuree, TrouverSocieteDansTexte});
    google.Pointer();
    // The server is told to accept the same two tokens that Preparer puts in place; a change to
    // one pair needs the same change to the other.
    google.AccepterJeton(QStringLiteral("ya29.banc"), QStringLiteral("1//banc"));
  }

  // Puts back the process-wide state a run depends on: clock, active database, user, calendar,
  // tokens and start date. It is called before each timed run, so nothing a run altered there
  // reaches the next one.
  void Preparer() {
    Horloge::Fixer(QDateTime(QDate(2026, 2, 20), QTime(10, 0)));
    base.Activer();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    Contexte::Parametres().agendaId = kAgenda;
    GoogleServices::Jetons().acces = QStringLiteral("ya29.banc");
    GoogleServices::Jetons().rafraichissement = QStringLiteral("1//banc");
    // Must follow the fixing of the clock: 10:00 plus 3,600 seconds gives 11:00, so the token has
    // an hour left for as long as the clock stands still.
    GoogleServices::Jetons().expiration = Horloge::Maintenant().addSecs(3600);
    DebutSynchroGoogle() = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
  }
};

MondeGoogle& Monde() {
  static MondeGoogle monde;
  return monde;
}

void BM_SynchroGoogle_TempsLocal(benchmark::State& state) {
  MondeGoogle& monde = Monde();
  for (auto _ : state) {
    monde.Preparer();
    // TempsService is a running total, so the share of one run is the difference of two readings,
    // in seconds like the stopwatch value. A run of 0.9 s with 0.6 s served counts as 0.3 s.
    const double serviAvant = monde.google.TempsService();
    QElapsedTimer chrono;
    chrono.start();
    SynchroAgendaGoogle();
    const double total = chrono.nsecsElapsed() / 1e9;
    const double servi = monde.google.TempsService() - serviAvant;
    // The two times come from separate measurements, so their difference could fall slightly below
    // zero; it is held at zero.
    state.SetIterationTime(std::max(0.0, total - servi));
  }
  // The fixed clock is shared by the whole process and must be let go before another benchmark
  // runs.
  Horloge::Liberer();
}

void BM_Brut_SynchroGoogle_TroisLecturesEtTables(benchmark::State& state) {
  MondeGoogle& monde = Monde();
  monde.Preparer();
  sqlite3* base = nullptr;
  sqlite3_open_v2(monde.base.Fichier().toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
  // Runs one statement to its end and hands the callback the statement standing on a row. The
  // callback must copy what it needs, since SQLite's text pointers die at the next step; texte
  // does so by building a QString.
  auto lire = [&](const char* sql, auto&& ligne) {
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(base, sql, -1, &requete, nullptr);
    while (sqlite3_step(requete) == SQLITE_ROW) ligne(requete);
    sqlite3_finalize(requete);
  };
  auto texte = [](sqlite3_stmt* r, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, c)));
  };
  for (auto _ : state) {
    QElapsedTimer chrono;
    chrono.start();
    // The tables start empty in each pass, so their growth is timed. They are destroyed at the end
    // of the loop body, after the stopwatch was read, so their release is not.
    QHash<QString, qint64> liensParEvenement, liensParNum;
    QHash<QString, qint64> fenetreParTexte;
    QHash<QString, qint64> societesParNom;
    lire("SELECT rowid, EventId, NumEvt, DtMaj FROM SyncGCal WHERE AgendaId = 'equipe@group.calendar.google.com' AND "
         "Deleted = 0",
         [&](sqlite3_stmt* r) {
           // One read fills two tables, by lower-cased event id and by event number. The look-up
           // below lowers its key in the same way.
           liensParEvenement.insert(texte(r, 1).toLower(), sqlite3_column_int64(r, 0));
           liensParNum.insert(texte(r, 2), sqlite3_column_int64(r, 0));
         });
    // The bounds are Preparer's start date and 30 days after its fixed day, 20 February. All 2,000
    // events pass: they are dated 25 February, created on the 1st and belong to marc.
    lire("SELECT Num, Detail FROM Evenements WHERE DateEvenement >= '2026-02-01 00:00:00' AND DateEvenement < "
         "'2026-03-22 00:00:00' AND DateEvenement > DateCreationEvt AND (Utilisateur = 'marc' OR Utilisateur = 'Tous')",
         [&](sqlite3_stmt* r) { fenetreParTexte.insert(texte(r, 1).toLower(), sqlite3_column_int64(r, 0)); });
    lire("SELECT Num, RaisonSociale FROM Societes",
         [&](sqlite3_stmt* r) { societesParNom.insert(texte(r, 1).toLower(), sqlite3_column_int64(r, 0)); });
    // Adds up row ids and not matches; a missing key adds 0. The sum keeps the look-ups from being
    // optimised away.
    qint64 trouves = 0;
    for (int i = 1; i <= kChangements; ++i) trouves += liensParEvenement.value(Id(i).toLower());
    benchmark::DoNotOptimize(trouves);
    state.SetIterationTime(chrono.nsecsElapsed() / 1e9);
  }
  sqlite3_close(base);
  Horloge::Liberer();
}

}  // namespace

// With manual time, the library uses the value given to SetIterationTime, so the preparation in
// each pass stays out of the figure.
BENCHMARK(BM_SynchroGoogle_TempsLocal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_Brut_SynchroGoogle_TroisLecturesEtTables)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
