// The financial documents screen on 20,000 documents: the list load against
// raw SQLite C API code running the same statement and reading the same
// columns; the display of one document with a two-page RTF template against
// the bare RTF load of that template.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "sales/FormFinance.h"
#include "sales/ListeFinance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// Measures the financial documents screen on a generated database, with raw SQLite and a bare RTF
// load as points of comparison. A single Monde holds the temporary folder, the filled database and
// the screen; LeMonde builds it on first use and makes its database current again on later calls.
// The list is timed whole, then as separate reading and grouping, and the display of a document is
// timed beside the loading of the same RTF text. Setup stays ahead of the timed loops.
constexpr int kDocuments = 20000;
// Types and states are both picked with i % 6, so the two tables must keep six entries and each
// type always comes with the same state: Facture with Accepté, for example. "Devis" and "devis"
// differ only by case, which the NOCASE sort of the raw statement treats as equal.
const char* const kTypes[] = {"Devis", "Facture", "Avoir", "Bon de commande", "Proposition commerciale", "devis"};
const char* const kEtats[] = {"", "Accepté", "Annulée", "Réglé", "Non réglé", "Réglé partiellement"};

// About two pages of text with paragraphs, bold and accents.
QString ModeleRtf() {
  // The accents and the euro sign are written as RTF hex escapes of code page 1252, which keeps
  // the text pure ASCII.
  QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 ");
  for (int i = 0; i < 120; ++i)
    rtf += QStringLiteral("{\\b Ligne %1} : prestation de conseil et d'accompagnement r\\'e9alis\\'e9e pour #RaisonSociale#, "
                          "montant #PUHT1# \\'80 HT\\par ").arg(i);
  return rtf + u'}';
}

class Monde {
 public:
  Monde() {
    // Set before AssurerApplication, because Qt reads the platform name when the application
    // object is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* variable : {"TEMP", "APPDATA", "ALLUSERSPROFILE"}) qputenv(variable, QFile::encodeName(m_dossier.path()));
    AssurerApplication();
    // The shared connection is closed before the folder changes, so that one left by another
    // benchmark is not used for the filling below.
    FermerConnexion();
    Principale::Chemin = m_dossier.path();
    QDir().mkpath(Principale::Chemin + QStringLiteral("/PJ"));
    Schema::CreerBaseVide(Fichier());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Principale::FormatMontant = QStringLiteral("0.00");
    std::shared_ptr<Base> base = OuvrirBase();
    // One transaction covers the whole filling, which spares a commit for each of the 22,000 or so
    // inserts.
    Transaction t(*base);
    for (int s = 1; s <= 2000; ++s)
      (void)base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (?, ?)"),
                           {s, QStringLiteral("Société d'Études n°%1").arg(s)});
    // Dates start on 1 January of the current year and span 300 days, so the filters from that day
    // used below keep all the documents.
    const QDate debut(Horloge::Aujourdhui().year(), 1, 1);
    // Every field comes from i, so the content repeats from run to run, apart from the year.
    // Document 2001 goes to company 2, a Bon de commande in state Réglé, dated 201 days after 1
    // January, for 12.5, by mmartin. Each company gets ten documents.
    for (int i = 0; i < kDocuments; ++i)
      (void)base->Executer(
          QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalTTC, Etat, Utilisateur, Article1, "
                         "Reference, Numero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {1 + i % 2000, QString::fromUtf8(kTypes[i % 6]), Horloge::TexteBase(QDateTime(debut.addDays(i % 300), QTime(0, 0))),
           (i % 1000) * 12.5, QString::fromUtf8(kEtats[i % 6]), i % 3 ? QStringLiteral("jdupont") : QStringLiteral("mmartin"),
           QStringLiteral("Article %1").arg(i % 700), QStringLiteral("REF-%1").arg(i), i});
    (void)base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES ('Facture', ?, 5)"),
                         {ModeleRtf()});
    if (!t.Valider()) qFatal("La base du banc d'essai n'a pas pu être remplie");
    FormFinance::s_dureeCurseurMs = 0;
    m_ecran = std::make_unique<FormFinance>();
  }
  FormFinance& Ecran() { return *m_ecran; }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }
  // Closes the connection even when this world is already current, so it belongs ahead of a timed
  // loop, not inside one.
  void Activer() {
    FermerConnexion();
    Principale::Chemin = m_dossier.path();
  }

 private:
  // Declared before the screen so that it is destroyed after it: the folder outlives the window
  // that works on its database.
  QTemporaryDir m_dossier;
  std::unique_ptr<FormFinance> m_ecran;
};

Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  monde.Activer();
  return monde;
}

void Brut_RequeteFinance(benchmark::State& etat) {
  Monde& monde = LeMonde();
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(monde.Fichier()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  // Year first with padded month and day, so that comparing as text follows the order of dates.
  const QByteArray depuis = QStringLiteral("%1-01-01 00:00:00").arg(Horloge::Aujourdhui().year()).toUtf8();
  for (auto _ : etat) {
    sqlite3_stmt* r = nullptr;
    // Prepared anew in each round, so the time includes compiling the statement.
    sqlite3_prepare_v2(db,
                       "SELECT Article1, Reference, Numero, Finance.Num, TypeDocument, Finance.DateCreation, Etat, "
                       "RaisonSociale, TotalTTC, Finance.Utilisateur FROM Finance, Societes WHERE Societes.Num = "
                       "Finance.NumSoc AND Finance.DateCreation >= ? ORDER BY TypeDocument COLLATE NOCASE, "
                       "Finance.DateCreation DESC",
                       -1, &r, nullptr);
    sqlite3_bind_text(r, 1, depuis.constData(), int(depuis.size()), SQLITE_STATIC);
    qint64 somme = 0;
    while (sqlite3_step(r) == SQLITE_ROW) {
      // Text columns are read through their byte length, the numeric ones by type; the sum makes
      // each value count as used.
      for (int c : {0, 1, 4, 5, 6, 7, 9}) somme += sqlite3_column_bytes(r, c);
      somme += sqlite3_column_int64(r, 2) + sqlite3_column_int64(r, 3) + qint64(sqlite3_column_double(r, 8));
    }
    sqlite3_finalize(r);
    benchmark::DoNotOptimize(somme);
  }
  sqlite3_close(db);
}

void ChargerListe_20000(benchmark::State& etat) {
  FormFinance& ecran = LeMonde().Ecran();
  for (auto _ : etat) ecran.ChargerListe();
  etat.counters["documents"] = double(ecran.ListeNumeros().size());
}

// The two halves of a load: reading the rows, and grouping them.
void ListeFinance_Lecture(benchmark::State& etat) {
  LeMonde();
  ListeFinance::Filtres f;
  f.dateDeb = QStringLiteral("01/01/%1").arg(Horloge::Aujourdhui().year());
  for (auto _ : etat) benchmark::DoNotOptimize(ListeFinance::LireLignes(*OuvrirBase(), f, nullptr));
}

void ListeFinance_Groupes(benchmark::State& etat) {
  LeMonde();
  ListeFinance::Filtres f;
  f.dateDeb = QStringLiteral("01/01/%1").arg(Horloge::Aujourdhui().year());
  // Read once ahead of the loop and grouped again in each round, so only Construire is timed.
  const auto lignes = ListeFinance::LireLignes(*OuvrirBase(), f, nullptr);
  for (auto _ : etat) benchmark::DoNotOptimize(ListeFinance::Construire(*lignes, f, QStringLiteral("0.00")));
}

void Brut_ChargementRtf(benchmark::State& etat) {
  const QString rtf = ModeleRtf();
  DocumentTx document;
  // The conversion to UTF-8 is inside the loop and counts in the time.
  for (auto _ : etat) benchmark::DoNotOptimize(document.LoadFromMemory(rtf.toUtf8(), Tx::FormatRtf, false));
}

void AfficherItem_ModeleRtf(benchmark::State& etat) {
  FormFinance& ecran = LeMonde().Ecran();
  // The screen is kept between repetitions, so whatever it retains from earlier displays is still
  // there when the next one starts.
  for (auto _ : etat) ecran.AfficherItem(2);
  etat.counters["lectures_modeles"] = double(ecran.LecturesModeles());
}

}  // namespace

// Ten rounds make one measurement, repeated three times; the library then also reports mean,
// median and deviation.
BENCHMARK(Brut_RequeteFinance)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(ChargerListe_20000)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(ListeFinance_Lecture)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(ListeFinance_Groupes)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(Brut_ChargementRtf)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(AfficherItem_ModeleRtf)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
