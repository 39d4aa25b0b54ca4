// The desktop calendar's run, phase 2 (appointments to events): 1,000
// appointments in the window, each already linked to its event, among
// 1,000,000 events; the run looks each one's event up and changes nothing.
// Beside it, the raw baseline of the same 1,000 look-ups (the DateEvenement
// range by its index and instr(Detail, ?)) through sqlite3 itself.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "core/Horloge.h"
#include "core/ServicesDossiers.h"
#include "events/EcrivainJournal.h"
#include "events/ModEvenements.h"
#include "platform/outlook/OutlookMemoire.h"
#include "sync/SynchroOutlook.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kEvenements = 1000000;
constexpr int kRendezVous = 1000;
// Passed to the run as its present moment, and used by the baseline to work out its date range, so
// both look at the same days whatever the real date is.
const QDateTime kMaintenant(QDate(2026, 3, 5), QTime(8, 0));

// One appointment starts every 40 minutes, the length given to each, so they follow one another
// without a gap. The last, number 999, starts 27.75 days after the first, still inside the
// baseline's range.
QDateTime DebutRendezVous(int i) { return QDateTime(QDate(2026, 3, 4), QTime(8, 0)).addSecs(qint64(i) * 2400); }

struct MondeOutlook {
  Outlook::OutlookMemoire outlook;
  QStringList marques;
  // Held by pointer because it can be built only after the appointments: its rows contain the
  // marks made from their ids.
  std::unique_ptr<BaseTemporaire> base;

  MondeOutlook() {
    AssurerApplication();
    QStringList ids;
    for (int i = 0; i < kRendezVous; ++i) {
      Outlook::RendezVous r;
      r.sujet = QStringLiteral("Réunion n°%1 « équipe »").arg(i);
      r.debut = DebutRendezVous(i);
      r.duree = 40;
      ids << outlook.AjouterRendezVous(r);
      // The mark ties an appointment to its event: the same text is written into the event's
      // Detail and searched for by the baseline. The closing bracket keeps an id from matching a
      // longer one that starts with it.
      marques << QStringLiteral("(OTL") + ids.last() + u')';
    }
    // One recursive statement makes the million rows. Row 1 falls at 00:10 on 1 September 2016 and
    // the last about 19 years later, which puts 144 ordinary events on each day around the
    // appointments; none of their texts holds a mark.
    base = std::make_unique<BaseTemporaire>([&](Base& b) {
      // A million events over twenty years, one every ten minutes.
      (void)b.Executer(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) "
                           "SELECT i % 5000, datetime('2016-09-01 00:00:00', '+' || (i * 10) || ' minutes'), "
                           "'2016-01-01 00:00:00', 'marc', 'Appeler le client numéro ' || i, '2016-01-01 00:00:00' FROM n"),
                       {kEvenements});
      // Each linked event has the exact start of its appointment and carries its mark on the third
      // line. These rows come on top of the million.
      for (int i = 0; i < kRendezVous; ++i)
        (void)b.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, "
                                        "DtMAJ) VALUES (-1, ?, '2026-03-01 00:00:00', 'marc', ?, '2026-03-01 00:00:00')"),
                         {Horloge::TexteBase(DebutRendezVous(i)),
                          QString(QStringLiteral("Réunion\r\n[Origine:Outlook]\r\n") + marques.at(i))});
    });
    // The readers and the journal are registered once, before the first run of phase 2 can need
    // them.
    DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
    DefinirLecteursTexteEvenement({NettoyerDetail, InterpreterDuree, TrouverSocieteDansTexte});
    EnregistrerJournalEvenements();
  }
};

MondeOutlook& Monde() {
  static MondeOutlook monde;
  return monde;
}

void BM_SynchroOutlook_Phase2(benchmark::State& state) {
  MondeOutlook& monde = Monde();
  // OuvrirBase takes no file, so the database has to be made active first.
  monde.base->Activer();
  const std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : state) SynchroOutlook::DepuisOutlook(*base, monde.outlook, QStringLiteral("marc"), kMaintenant);
  // Checked after the loop, outside the timing. A run that missed a link and inserted a new event
  // would raise the count above 1,001,000 and mark the benchmark as failed.
  const qint64 lignes = base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toLongLong();
  if (lignes != kEvenements + kRendezVous) state.SkipWithError("la phase 2 a changé le journal");
}

void BM_Brut_SynchroOutlook_MilleRecherches(benchmark::State& state) {
  MondeOutlook& monde = Monde();
  sqlite3* connexion = nullptr;
  sqlite3_open_v2(monde.base->Fichier().toUtf8().constData(), &connexion, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  // Prepared once, before the loop, so the figure holds the searches and not the compiling. The
  // text comparison of dates works because the stored form sorts in time order.
  sqlite3_prepare_v2(connexion,
                     "SELECT Num, DateEvenement FROM Evenements WHERE DateEvenement > ? AND DateEvenement < ? "
                     "AND instr(Detail, ?) > 0 ORDER BY DateEvenement, Num LIMIT 1",
                     -1, &requete, nullptr);
  // From 28 February to 7 April, at 08:00. With 144 ordinary events a day, that is about 5,500
  // rows in the range, among which instr must find the mark.
  const QByteArray du = Horloge::TexteBase(kMaintenant.addDays(-5)).toUtf8();
  const QByteArray au = Horloge::TexteBase(kMaintenant.addDays(33)).toUtf8();
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so these UTF-8 buffers, like du
  // and au, must live until the statement has been stepped. Converting them here also keeps that
  // cost out of the loop.
  QList<QByteArray> marques;
  for (const QString& m : monde.marques) marques << m.toUtf8();
  for (auto _ : state) {
    int trouves = 0;
    for (const QByteArray& marque : marques) {
      sqlite3_bind_text(requete, 1, du.constData(), int(du.size()), SQLITE_STATIC);
      sqlite3_bind_text(requete, 2, au.constData(), int(au.size()), SQLITE_STATIC);
      sqlite3_bind_text(requete, 3, marque.constData(), int(marque.size()), SQLITE_STATIC);
      trouves += sqlite3_step(requete) == SQLITE_ROW;
      // A statement has to be reset before its parameters can be bound again.
      sqlite3_reset(requete);
    }
    // Each mark must be found once; a lower total would mean the baseline did not do the work it
    // is compared with.
    if (trouves != kRendezVous) state.SkipWithError("recherche manquée");
  }
  sqlite3_finalize(requete);
  sqlite3_close(connexion);
}

}  // namespace

BENCHMARK(BM_SynchroOutlook_Phase2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Brut_SynchroOutlook_MilleRecherches)->Unit(benchmark::kMillisecond)->Iterations(3);
