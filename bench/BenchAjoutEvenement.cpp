// Event creation on a database of 100,000 events, 20,000 companies and
// 50,000 contacts: AjouterEvenement with the stand-ins of the views it
// refreshes, beside one raw prepared INSERT; and the company reader's worst
// case (every candidate looked up three times, none found), beside the same
// three statements per candidate run through the raw SQLite C API.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "agenda/CalendrierAgenda.h"
#include "agenda/FormListeActions.h"
#include "agenda/ListeDuJour.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "events/ModEvenements.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// Times adding an event, finding a company in a text, computing the bold days and building a day's
// list, each near a raw SQLite version. One world is seeded once with companies, contacts and
// events and shared by all the benches; the crowded day is added on top, under another user, when
// a list bench first needs it. The insertion benches leave their rows behind, so the event table
// grows while they run. A bench that ignores the value of LeMonde still calls it first, since that
// builds the base OuvrirBase opens.
constexpr int kEvenements = 100000;
constexpr int kSocietes = 20000;
constexpr int kContacts = 50000;
// Eight candidates, each after a word ending in ER, none of them known.
const QString kPireCas = QStringLiteral("chez Xavier Yannier Zenier Wagier Vanier Ulrier Tonier Sorier demain");

// Three draws among ten syllables give 1,000 possible endings, so 20,000 companies share their
// names, about twenty to each. None of them can contain the names of kPireCas, which keeps every
// look-up there a miss.
QString Nom(std::mt19937& hasard, const char* prefixe) {
  static const char* const syllabes[] = {"ba", "ri", "mon", "tel", "lu", "sa", "co", "dé", "nor", "vil"};
  QString nom = QString::fromUtf8(prefixe);
  for (int i = 0; i < 3; ++i) nom += QString::fromUtf8(syllabes[hasard() % std::size(syllabes)]);
  return nom;
}

class Monde {
 public:
  Monde() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    Principale::Chemin = m_dossier.path();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
    m_fichier = m_dossier.path() + u'/' + kNomFichierBase;
    Schema::CreerBaseVide(m_fichier);
    std::shared_ptr<Base> base = OuvrirBase();
    // A fixed seed: mt19937 yields the same sequence on every platform, so each run has the same
    // names, links and dates.
    std::mt19937 hasard(20261219);
    // One transaction around the 170,000 inserts. Without it SQLite would commit each row
    // separately and the set-up would take far longer.
    Transaction transaction(*base);
    for (int i = 0; i < kSocietes; ++i)
      (void)base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie) VALUES (?, 'CLIENTS')"), {Nom(hasard, "Ets ")});
    for (int i = 0; i < kContacts; ++i)
      (void)base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (?, ?, ?)"),
                     {int(1 + hasard() % kSocietes), Nom(hasard, ""), Nom(hasard, "")});
    QDateTime date(QDate(2024, 1, 1), QTime(9, 0));
    for (int i = 0; i < kEvenements; ++i) {
      // Steps of 60 to 1,259 seconds, so the dates only go up. Each event is created a day before
      // it happens, which satisfies the DateEvenement > DateCreationEvt condition of the agenda
      // queries below.
      date = date.addSecs(60 + hasard() % 1200);  // about two years
      (void)base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                    "VALUES (?, ?, ?, 'marc', 'Appel du client pour le devis')"),
                     {int(1 + hasard() % kSocietes), Horloge::TexteBase(date), Horloge::TexteBase(date.addDays(-1))});
    }
    (void)transaction.Valider();
  }
  QString Fichier() const { return m_fichier; }

 private:
  QTemporaryDir m_dossier;
  QString m_fichier;
};

Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  return monde;
}

// The company number is the only difference between the two registered cases: 7 is given by the
// caller, 0 leaves the text to be searched for one.
void AjoutEvenement(benchmark::State& etat, int numSoc) {
  LeMonde();
  for (auto _ : etat) AjouterEvenement(QStringLiteral("rappeler M. Martin demain à 14h"), numSoc, QString());
}

void InsertionBrute(benchmark::State& etat) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) "
                     "VALUES (7, '2026-12-20 14:00:00', '2026-12-19 10:00:00', 'marc', 'rappeler M. Martin demain à 14h', "
                     "'2026-12-19 10:00:00')",
                     -1, &requete, nullptr);
  for (auto _ : etat) {
    // A single step runs the whole insert, and with no open transaction it also commits it, so the
    // time includes the write to disk. The reset lets the same statement run again.
    sqlite3_step(requete);
    sqlite3_reset(requete);
  }
  sqlite3_finalize(requete);
  sqlite3_close(db);
}

void TrouverSociete(benchmark::State& etat) {
  LeMonde();
  for (auto _ : etat) benchmark::DoNotOptimize(TrouverSocieteDansTexte(kPireCas));
}

// The same look-ups for the same eight names, without our layer.
void TrouverSocieteBrut(benchmark::State& etat) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  // An exact company name, an exact contact name, then a company containing the text or a contact
  // starting with it. The last bounds the prefix with ?1 and ?2, a range that an index on Nom can
  // serve, which LIKE on a bound value may not.
  const char* const sql[] = {
      "SELECT Num FROM Societes WHERE RaisonSociale = ?1 LIMIT 1",
      "SELECT NumSoc FROM Contacts WHERE Nom = ?1 OR Prenom = ?1",
      "SELECT Num FROM Societes WHERE RaisonSociale LIKE '%' || ?1 || '%' OR Num IN "
      "(SELECT NumSoc FROM Contacts WHERE Nom >= ?1 AND Nom < ?2 AND Nom LIKE ?1 || '%') LIMIT 1",
  };
  // Drops "chez" and "demain" and keeps the eight names between them, which makes 24 statements a
  // pass.
  const QStringList noms = kPireCas.split(u' ').mid(1, 8);
  for (auto _ : etat) {
    for (const QString& nom : noms) {
      const QByteArray octets = nom.toUtf8();
      QByteArray haut = octets;
      // Raising the last byte gives the first value past the prefix: "Xavier" becomes "Xavies".
      // This relies on the names ending in a plain ASCII letter.
      haut.back() = char(haut.back() + 1);
      for (const char* texte : sql) {
        // Compiled and finalised for every look-up, so the baseline includes the cost of preparing
        // each statement.
        sqlite3_stmt* requete = nullptr;
        sqlite3_prepare_v2(db, texte, -1, &requete, nullptr);
        sqlite3_bind_text(requete, 1, octets.constData(), int(octets.size()), SQLITE_TRANSIENT);
        // Only the third statement has a ?2; binding it on the others would be out of range.
        if (sqlite3_bind_parameter_count(requete) > 1) sqlite3_bind_text(requete, 2, haut.constData(), int(haut.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(requete, 0));
        sqlite3_finalize(requete);
      }
    }
  }
  sqlite3_close(db);
}

// The contains look-up alone: it scans the company table.
void RechercheContient(benchmark::State& etat) {
  LeMonde();
  // Opened before the loop, so only the query is timed. No company holds "Xavier", so LIMIT 1
  // never cuts the scan short.
  std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : etat)
    benchmark::DoNotOptimize(base->Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ? ESCAPE '\\' LIMIT 1"),
                                          {QStringLiteral("%Xavier%")}));
}

void RechercheContientBrut(benchmark::State& etat) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  // instr compares exactly where LIKE ignores ASCII case, so this is a cheaper test per row; both
  // find nothing and go through the whole table.
  sqlite3_prepare_v2(db, "SELECT Num FROM Societes WHERE instr(RaisonSociale, 'Xavier') > 0 LIMIT 1", -1, &requete, nullptr);
  for (auto _ : etat) {
    while (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(requete, 0));
    sqlite3_reset(requete);
  }
  sqlite3_finalize(requete);
  sqlite3_close(db);
}

// The month's bold days computed afresh (the pause set to 0), beside the
// same two queries through the raw SQLite C API.
void CalculJoursGras(benchmark::State& etat) {
  LeMonde();
  Agenda::ReglagesCalendrier::Courants().pauseMs = 0;
  for (auto _ : etat)
    benchmark::DoNotOptimize(Agenda::CalculJoursGras(QStringLiteral("marc"), QDate(2025, 3, 10), true, false, {}).gras.size());
}

void CalculJoursGrasBrut(benchmark::State& etat) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : etat) {
    // Two passes over the same month, first the days with actions still to do, then those with
    // executed ones. The end bound is the first instant of April and is excluded, so the whole of
    // the 31st counts.
    for (const char* filtre : {"NOT LIKE", "LIKE"}) {
      const QByteArray sql = QByteArray("SELECT DISTINCT CAST(strftime('%d', DateEvenement) AS INTEGER) AS Jour FROM Evenements "
                                        "WHERE DateEvenement >= '2025-03-01 00:00:00' AND DateEvenement < '2025-04-01 00:00:00' "
                                        "AND DateEvenement > DateCreationEvt AND (Utilisateur = 'marc' OR Utilisateur = 'Tous') "
                                        "AND coalesce(Detail, '') ") + filtre + " '%Tâche exécutée%' ORDER BY Jour";
      sqlite3_stmt* requete = nullptr;
      sqlite3_prepare_v2(db, sql.constData(), -1, &requete, nullptr);
      while (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(requete, 0));
      sqlite3_finalize(requete);
    }
  }
  sqlite3_close(db);
}

// A day of 50 actions: the panel's list rebuilt (offscreen, so without the
// slides), its records alone, and the raw read of the same rows.
constexpr int kJourCharge = 50;
// A day inside the seeded period, but the crowded actions belong to 'lea' while the random events
// belong to 'marc', so the list holds just the fifty.
const QDate kJourBench(2025, 6, 12);

void PreparerJourCharge() {
  // Two or more benches call this, and each may be entered several times; without the flag the day
  // would grow to 100 actions, then 150.
  static bool fait = false;
  if (fait) return;
  fait = true;
  std::shared_ptr<Base> base = OuvrirBase();
  Transaction transaction(*base);
  // One action every ten minutes from 08:00 to 16:10, for companies 1 to 50. Multiples of 7 are
  // urgent, 8 in all, and the other 42 carry a second line with a reminder time.
  for (int i = 0; i < kJourCharge; ++i)
    (void)base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                  "VALUES (?, ?, '2025-06-01 08:00:00', 'lea', ?)"),
                   {1 + i, Horloge::TexteBase(QDateTime(kJourBench, QTime(8, 0)).addSecs(600 * i)),
                    i % 7 ? QStringLiteral("Rappeler le client\r\nRappel: 14:30") : QStringLiteral("URGENT devis à envoyer")});
  (void)transaction.Valider();
}

void ActualiserListe(benchmark::State& etat) {
  LeMonde();
  PreparerJourCharge();
  Agenda::ReglagesCalendrier::Courants().pauseMs = 0;
  // The panel is built, sized and pointed at its day and user outside the loop, so a pass measures
  // only the refresh.
  FormListeActions panneau;
  panneau.resize(400, 900);
  panneau.DefinirDateEnCours(kJourBench);
  panneau.DefinirUtilisateurAffiche(QStringLiteral("lea"));
  for (auto _ : etat) panneau.ActualiserListe();
}

void ListeDuJourSeule(benchmark::State& etat) {
  LeMonde();
  PreparerJourCharge();
  std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : etat)
    benchmark::DoNotOptimize(Agenda::ConstruireListe(*base, kJourBench, QStringLiteral("lea"), QStringLiteral("marc"), {}).Total());
}

void ListeDuJourBrut(benchmark::State& etat) {
  LeMonde();
  PreparerJourCharge();
  sqlite3* db = nullptr;
  sqlite3_open_v2(LeMonde().Fichier().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  // The day is a half-open range on the raw column, with no function around it, so an index on the
  // date stays usable. The LEFT JOIN keeps actions whose company does not exist.
  sqlite3_prepare_v2(db,
                     "SELECT e.Num, e.NumSoc, e.Detail, s.RaisonSociale FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc "
                     "WHERE e.DateEvenement >= '2025-06-12 00:00:00' AND e.DateEvenement < '2025-06-13 00:00:00' "
                     "AND (e.Utilisateur = 'lea' OR e.Utilisateur = 'Tous') AND e.DateEvenement > e.DateCreationEvt "
                     "ORDER BY e.DateEvenement, e.Utilisateur",
                     -1, &requete, nullptr);
  for (auto _ : etat) {
    while (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(requete, 2));
    sqlite3_reset(requete);
  }
  sqlite3_finalize(requete);
  sqlite3_close(db);
}

}  // namespace

// The list and bold-day benches are registered ahead of those that insert events, so in the
// default order they run before the table starts to grow.
BENCHMARK(ActualiserListe)->Unit(benchmark::kMillisecond);
BENCHMARK(ListeDuJourSeule)->Unit(benchmark::kMillisecond);
BENCHMARK(ListeDuJourBrut)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculJoursGras)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculJoursGrasBrut)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AjoutEvenement, societeDonnee, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AjoutEvenement, societeLueDansLeTexte, 0)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertionBrute)->Unit(benchmark::kMillisecond);
BENCHMARK(TrouverSociete)->Unit(benchmark::kMillisecond);
BENCHMARK(TrouverSocieteBrut)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheContient)->Unit(benchmark::kMillisecond);
BENCHMARK(RechercheContientBrut)->Unit(benchmark::kMillisecond);
