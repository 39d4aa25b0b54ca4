// Telvane's phone pages on a large database (100,000 companies, 1,000,000
// events), each beside the raw SQLite time of the same statements in the
// same run: the company page (identity, 15 contacts, 15 events, 5 finance
// documents, 10 attachments) and the week calendar (one JOIN).

#include "Banc.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/Schema.h"
#include "remote/FormRemote.h"
#include "remote/ModPagesWeb.h"
#include "remote/ModSysteme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The fill statements below write this number as a literal 54321, so a change here must be made
// there too, or the measured company would have no contacts, events or finance documents.
constexpr qint64 kSociete = 54321;

// A temporary folder laid out as Telvane's data folder: the database file, and beside it the PJ
// folder of attachments. The folder lives as long as the object, so the object must outlive every
// connection opened on its file.
class GrandeBaseTelvane {
 public:
  GrandeBaseTelvane() {
    Schema::CreerBaseVide(Fichier());
    auto base = Base::Ouvrir(Fichier(), ModeOuverture::LectureEcriture);
    // A single transaction covers all the inserts, so more than a million rows cost one commit.
    // Any failure ends the program, since times taken on a partly filled base would mean nothing.
    Transaction transaction(*base);
    // The multiplier 7919 shares no factor with 100,000, so events spread evenly: i = 1 goes to
    // company 7920. The CASE moves hits on 54321 to 54322, leaving that company exactly the 15
    // events of the third statement, and 999,985 + 15 makes the million. Those 15 fall from Monday
    // 11 to Sunday 17 March 2024: i = 6 gives the 17th at 14:00. They belong to Dupont, a user
    // outside U0 to U9, so his week holds them alone.
    const char* const instructions[] = {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Telephone, Email, SiteWeb, NomContact, "
        "DateCreation) SELECT i, 'Société ' || i, i || ' rue de l''Église', '75002', 'Paris', '0142961234', "
        "'contact' || i || '@x.fr', 'www.x' || i || '.fr', 'Hélène', '2019-06-03 00:00:00' FROM n",
        // 1,000,000 events spread over the other companies and ten users.
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999985) "
        "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
        "SELECT 1 + (i * 7919) % 100000 + (CASE WHEN 1 + (i * 7919) % 100000 = 54321 THEN 1 ELSE 0 END), "
        "datetime('2020-01-01', '+' || (i % 2000) || ' days', '+' || (8 + i % 11) || ' hours'), "
        "datetime('2020-01-01', '+' || (i % 2000 - i % 3) || ' days'), 'U' || (i % 10), "
        "'Appel de M. Martin au sujet du devis n° ' || i FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15) "
        "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
        "SELECT 54321, datetime('2024-03-11', '+' || (i % 7) || ' days', '+' || (8 + i % 12) || ' hours'), "
        "'2024-03-01 08:00:00', 'Dupont', 'Rendez-vous à l''atelier n° ' || i FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15) "
        "INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Telephone, Mobile, Email) "
        "SELECT 54321, 'Lefèvre ' || i, 'Hélène', 'Gérante', '0142961234', '0612345678', 'h' || i || '@x.fr' FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
        "INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Utilisateur, Article1, TotalTTC) "
        "SELECT 54321, 'Facture', '2024-02-20 00:00:00', 'Dupont', 'Restauration ' || i, 1200.5 * i FROM n"};
    for (const char* sql : instructions) {
      if (!base->Executer(QString::fromUtf8(sql))) qFatal("La base du banc d'essai n'a pas pu être remplie");
    }
    if (!transaction.Valider()) qFatal("La base du banc d'essai n'a pas pu être remplie");
    // The attachments of a company sit in a folder named S and its number, here PJ/S54321.
    const QString pj = Dossier() + QStringLiteral("/PJ/S") + QString::number(kSociete);
    QDir().mkpath(pj);
    for (int i = 0; i < 10; ++i) {
      QFile fichier(pj + QStringLiteral("/Document %1.pdf").arg(i));
      // Sizes grow from 2,500 to 25,000 bytes, so the ten files all differ.
      if (fichier.open(QIODevice::WriteOnly)) fichier.write(QByteArray(2500 * (i + 1), 'x'));
    }
  }
  QString Dossier() const { return m_dossier.path(); }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }

 private:
  QTemporaryDir m_dossier;
};

// The static reference is bound once, so the costly fill happens at the first call and every later
// benchmark reuses the same base.
const GrandeBaseTelvane& GrandeBase() {
  static const GrandeBaseTelvane& base = Banc::Garder<GrandeBaseTelvane>();
  return base;
}

// Must run before any page is rendered: the rendering functions receive no database, so the folder
// is set on the shared FormRemote instance. The path is set again only if it differs. The clock is
// fixed on Wednesday 13 March 2024, inside the week of the 15 events, so that the day of the run
// doesn't matter.
void Preparer() {
  remote::FormRemote& etat = remote::FormRemote::Instance();
  if (etat.Chemin() != GrandeBase().Dossier()) etat.DefinirChemin(GrandeBase().Dossier());
  etat.IDSession = QStringLiteral("140503123456019");
  Horloge::Fixer(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
}

// The page benchmark passes the three list statements below to the renderers, and the raw
// benchmark runs the same texts. This first one is run only by the raw side, as RendrePageSociete
// takes just the number.
const char* const kSqlSociete = "SELECT * FROM Societes WHERE Num = ?";
const char* const kSqlContacts = "SELECT * FROM Contacts WHERE NumSoc = ?";
const char* const kSqlEvenements = "SELECT * FROM Evenements WHERE NumSoc = ? ORDER BY DateEvenement DESC";
const char* const kSqlFinances = "SELECT * FROM Finance WHERE NumSoc = ? ORDER BY DateCreation DESC";
// The date range includes its start and excludes its end, so passing the next Monday keeps the
// whole of Sunday. The LEFT JOIN keeps an event without a company, with a null name. The last
// condition drops events not later than their creation; the 15 expected ones were created on 1
// March and pass.
const char* const kSqlCalendrier =
    "SELECT e.Num, e.DateEvenement, e.Detail, s.RaisonSociale FROM Evenements e "
    "LEFT JOIN Societes s ON e.NumSoc > 0 AND s.Num = e.NumSoc "
    "WHERE e.Utilisateur = ? AND e.DateEvenement >= ? AND e.DateEvenement < ? "
    "AND e.DateEvenement > e.DateCreationEvt";

// The company page as the request sections compose it.
void BM_TelvanePageSociete(benchmark::State& etat) {
  Preparer();
  qsizetype taille = 0;
  for (auto _ : etat) {
    const QVariantList num{kSociete};
    const QString page =
        remote::RendrePageSociete(kSociete) +
        remote::RendreListeContacts({QString::fromLatin1(kSqlContacts), num}, QStringLiteral("Liste des contacts"), 0) +
        remote::RendreListeEvenements({QString::fromLatin1(kSqlEvenements), num},
                                      QStringLiteral("Historique du suivi (5 dernières actions)"), 0) +
        remote::RendreListeFinances({QString::fromLatin1(kSqlFinances), num}) + remote::RendreListePiecesJointes(kSociete);
    taille = page.size();
    benchmark::DoNotOptimize(page);
  }
  // A page missing most of its sections would look fast, so anything under 5,000 characters is
  // reported as an error.
  if (taille < 5000) etat.SkipWithError("page incomplète");
  etat.counters["octets"] = double(taille);
}
BENCHMARK(BM_TelvanePageSociete)->Unit(benchmark::kMillisecond);

// The raw time of the same statements: each prepared, bound, walked to its
// end with every column read as text (the events stop at 15 as the list
// does), on one open connection.
void BM_BrutRequetesPageSociete(benchmark::State& etat) {
  SQLiteBrut brut(GrandeBase().Fichier());
  for (auto _ : etat) {
    for (const char* sql : {kSqlSociete, kSqlContacts, kSqlEvenements, kSqlFinances}) {
      sqlite3_stmt* requete = nullptr;
      // Compiling the statement is part of every pass. Each of the four texts has a single
      // parameter, the company's number, so the same bind serves them all.
      sqlite3_prepare_v2(brut.Db(), sql, -1, &requete, nullptr);
      sqlite3_bind_int64(requete, 1, kSociete);
      int lignes = 0;
      // The step comes before the count, so a sixteenth row would be fetched but not read. With
      // this company's 15 events the loop ends on SQLITE_DONE instead.
      while (sqlite3_step(requete) == SQLITE_ROW && lignes++ < 15) {
        for (int c = 0; c < sqlite3_column_count(requete); ++c) benchmark::DoNotOptimize(sqlite3_column_text(requete, c));
      }
      // Each statement is released before the next is prepared; otherwise every pass would leak
      // four, and a connection can't close fully while statements remain.
      sqlite3_finalize(requete);
    }
  }
}
BENCHMARK(BM_BrutRequetesPageSociete)->Unit(benchmark::kMillisecond);

void BM_TelvaneCalendrierSemaine(benchmark::State& etat) {
  Preparer();
  // Declared outside the loop so that the last page is still there for the check after the
  // measure.
  QString page;
  for (auto _ : etat) {
    page = remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), QStringLiteral("Dupont"));
    benchmark::DoNotOptimize(page);
  }
  // Checked once, outside the measure (a search of the whole page at each
  // pass was a sixth of the time measured).
  if (page.count(QStringLiteral("Societe=reqevt")) != 15) etat.SkipWithError("le calendrier n'a pas ses 15 événements");
}
BENCHMARK(BM_TelvaneCalendrierSemaine)->Unit(benchmark::kMicrosecond);

void BM_BrutCalendrierSemaine(benchmark::State& etat) {
  SQLiteBrut brut(GrandeBase().Fichier());
  // Monday 11 and Monday 18 March bound the week. The buffers must outlive the loop, because
  // SQLITE_STATIC tells SQLite to keep the pointers without copying the text.
  const QByteArray lundi = Dates::DateSQL(QDate(2024, 3, 11)).toUtf8();
  const QByteArray suivant = Dates::DateSQL(QDate(2024, 3, 18)).toUtf8();
  int lignes = 0;
  for (auto _ : etat) {
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(brut.Db(), kSqlCalendrier, -1, &requete, nullptr);
    sqlite3_bind_text(requete, 1, "Dupont", -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 2, lundi.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 3, suivant.constData(), -1, SQLITE_STATIC);
    // Restarted at each pass, so the final check compares the rows of one pass with 15.
    lignes = 0;
    while (sqlite3_step(requete) == SQLITE_ROW) {
      ++lignes;
      for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(sqlite3_column_text(requete, c));
    }
    sqlite3_finalize(requete);
  }
  if (lignes != 15) etat.SkipWithError("la semaine n'a pas ses 15 événements");
}
BENCHMARK(BM_BrutCalendrierSemaine)->Unit(benchmark::kMicrosecond);

// The same walk on a statement prepared once and kept, as the server keeps
// its statements between requests: the part of the raw time that is the
// engine's work on the rows, without compiling the statement.
void BM_BrutCalendrierSemainePreparee(benchmark::State& etat) {
  SQLiteBrut brut(GrandeBase().Fichier());
  const QByteArray lundi = Dates::DateSQL(QDate(2024, 3, 11)).toUtf8();
  const QByteArray suivant = Dates::DateSQL(QDate(2024, 3, 18)).toUtf8();
  sqlite3_stmt* requete = nullptr;
  // The persistent flag tells SQLite that the statement will be kept for long, so it avoids taking
  // its memory from the connection's small lookaside pool.
  sqlite3_prepare_v3(brut.Db(), kSqlCalendrier, -1, SQLITE_PREPARE_PERSISTENT, &requete, nullptr);
  int lignes = 0;
  for (auto _ : etat) {
    // A reset keeps the bound values, so binding again isn't needed for the result; it keeps the
    // cost of binding in each pass, as in the benchmark above.
    sqlite3_bind_text(requete, 1, "Dupont", -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 2, lundi.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 3, suivant.constData(), -1, SQLITE_STATIC);
    lignes = 0;
    while (sqlite3_step(requete) == SQLITE_ROW) {
      ++lignes;
      for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(sqlite3_column_text(requete, c));
    }
    // Without this reset the binds of the next pass would be refused with SQLITE_MISUSE, since the
    // statement has already been stepped.
    sqlite3_reset(requete);
  }
  // Finalized here, while brut still holds the connection open.
  sqlite3_finalize(requete);
  if (lignes != 15) etat.SkipWithError("la semaine n'a pas ses 15 événements");
}
BENCHMARK(BM_BrutCalendrierSemainePreparee)->Unit(benchmark::kMicrosecond);

}  // namespace
