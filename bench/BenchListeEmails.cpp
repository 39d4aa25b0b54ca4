// A pasted list of 64,001 characters (about 2,500 addresses of 800
// domains) integrated into an empty file, beside raw SQLite C API code that
// runs the same look-ups and inserts, row by row as the integration does.

#include "ApplicationBanc.h"
#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/Schema.h"
#include "import/ListeEmails.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// Times the integration of a pasted address list, then the reading of a pasted signature, each
// beside a barer run to compare with. ListeCollee gives both integration benchmarks the same text,
// and Fichier gives each of their rounds a new database, made and removed while the clock is
// paused. The later benchmarks share one 2,000-character text: the full reading, the content
// analysis alone, then the assistant's window, where edits made through a text cursor set off the
// work.
QString ListeCollee() {
  QString texte;
  // The size is tested before a line is added, so the text ends on a whole line: i runs from 0 to
  // 1901 and gives 64,020 characters. Each address differs by its i, while the domain wraps at
  // 800, so address 800 returns to societe-0.
  for (int i = 0; texte.size() <= 64000; ++i)
    texte += QStringLiteral("prenom%1.nom%1@societe-%2.fr\r\n").arg(i).arg(i % 800);
  return texte;
}

// Members are built in declaration order, so dossier must stay ahead of chemin, which is derived
// from it. Destroying the object deletes the folder and the database in it.
struct Fichier {
  QTemporaryDir dossier;
  QString chemin = dossier.path() + QStringLiteral("/Liste.dat");
  Fichier() { Schema::CreerBaseVide(chemin); }
};

void BM_IntegrerListeEmails(benchmark::State& state) {
  const QString texte = ListeCollee();
  int compte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A used file would already hold the addresses, and the next round would time look-ups instead
    // of inserts.
    auto fichier = std::make_unique<Fichier>();
    std::shared_ptr<Base> base = Base::Ouvrir(fichier->chemin, ModeOuverture::LectureEcriture);
    state.ResumeTiming();
    compte = ListeEmails::Integrer(*base, texte, QStringLiteral("salon"), QStringLiteral("marc")).compte;
    state.PauseTiming();
    // The connection is let go before its folder is deleted, because some platforms refuse to
    // remove an open file.
    base.reset();
    fichier.reset();
    state.ResumeTiming();
  }
  state.counters["adresses"] = compte;
}
BENCHMARK(BM_IntegrerListeEmails)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: per address the contact look-up, the company look-up, and the
// inserts of a company, its contact and its event or of a contact alone.
void BM_IntegrerListeEmails_SQLiteBrut(benchmark::State& state) {
  QStringList adresses;
  // The text ends with a line break, so the split leaves an empty last piece; the test for @ drops
  // it.
  for (const QString& ligne : ListeCollee().split(QStringLiteral("\r\n")))
    if (ligne.contains(u'@')) adresses << ligne;
  for (auto _ : state) {
    state.PauseTiming();
    auto fichier = std::make_unique<Fichier>();
    std::shared_ptr<Base> base = Base::Ouvrir(fichier->chemin, ModeOuverture::LectureEcriture);
    // The statements run on the connection the program itself opens, so both benchmarks work with
    // the same connection settings.
    sqlite3* db = base->Poignee();
    sqlite3_stmt *contact, *societe, *nouvelle, *personne, *evenement;
    sqlite3_prepare_v2(db, "SELECT Num FROM Contacts WHERE Email = ?1 LIMIT 1", -1, &contact, nullptr);
    sqlite3_prepare_v2(db, "SELECT Num FROM Societes WHERE RaisonSociale = ?1 LIMIT 1", -1, &societe, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Societes (RaisonSociale, NomContact, Email, SiteWeb, Categorie, DtMAJ) VALUES (?1, ?2, ?3, ?4, 'SALON', ?5)",
                       -1, &nouvelle, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Contacts (NumSoc, Prenom, Nom, Email, DtMAJ) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &personne, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail, DtMAJ) VALUES (?1, ?2, 'Reprise', ?3, ?2)",
                       -1, &evenement, nullptr);
    // The five statements are prepared before the clock restarts; the baseline times only binding,
    // stepping and resetting them.
    state.ResumeTiming();
    for (const QString& adresse : adresses) {
      const QByteArray a = adresse.toUtf8();
      // The company key is the domain up to its first dot, in capitals:
      // prenom805.nom805@societe-5.fr gives SOCIETE-5, the company already inserted for address 5.
      const QByteArray cle = adresse.mid(adresse.indexOf(u'@') + 1).section(u'.', 0, 0).toUpper().toUtf8();
      sqlite3_bind_text(contact, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
      const bool connu = sqlite3_step(contact) == SQLITE_ROW;
      sqlite3_reset(contact);
      if (connu) continue;
      sqlite3_bind_text(societe, 1, cle.constData(), int(cle.size()), SQLITE_TRANSIENT);
      // The number is read before the reset, which ends the row. Zero stands for no company found.
      sqlite3_int64 num = sqlite3_step(societe) == SQLITE_ROW ? sqlite3_column_int64(societe, 0) : 0;
      sqlite3_reset(societe);
      if (num == 0) {
        sqlite3_bind_text(nouvelle, 1, cle.constData(), int(cle.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(nouvelle, 2, a.constData(), int(a.indexOf('@')), SQLITE_TRANSIENT);
        sqlite3_bind_text(nouvelle, 3, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(nouvelle, 4, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(nouvelle, 5, "2026-03-05 14:30:00", -1, SQLITE_STATIC);
        sqlite3_step(nouvelle);
        sqlite3_reset(nouvelle);
        // Taken before the event is inserted, since that insert would replace the last rowid of
        // the connection.
        num = sqlite3_last_insert_rowid(db);
        sqlite3_bind_int64(evenement, 1, num);
        sqlite3_bind_text(evenement, 2, "2026-03-05 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(evenement, 3, "Création du contact", -1, SQLITE_STATIC);
        sqlite3_step(evenement);
        sqlite3_reset(evenement);
      }
      sqlite3_bind_int64(personne, 1, num);
      // For prenom5.nom5@societe-5.fr the first name is prenom5, and the name bound next is all
      // that precedes the @, prenom5.nom5.
      sqlite3_bind_text(personne, 2, a.constData(), int(a.indexOf('.')), SQLITE_TRANSIENT);
      sqlite3_bind_text(personne, 3, a.constData(), int(a.indexOf('@')), SQLITE_TRANSIENT);
      sqlite3_bind_text(personne, 4, a.constData(), int(a.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(personne, 5, "2026-03-05 14:30:00", -1, SQLITE_STATIC);
      sqlite3_step(personne);
      sqlite3_reset(personne);
    }
    state.PauseTiming();
    // Statements are finalized before the connection goes, as SQLite does not fully close one that
    // still has some.
    for (sqlite3_stmt* s : {contact, societe, nouvelle, personne, evenement}) sqlite3_finalize(s);
    base.reset();
    fichier.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IntegrerListeEmails_SQLiteBrut)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#include "events/AnalyseContenu.h"
#include "import/FormAssistImportSoc.h"
#include "import/LectureCollage.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// A keystroke in the paste box of 2,000 characters: the reading into the
// boxes beside the content analysis alone.
QString Signature2000() {
  QString texte;
  // One block is 170 characters, so twelve are joined (2,040) and the cut to 2,000 falls in the
  // last one, just after "jean.dupont@".
  while (texte.size() < 2000)
    texte += QStringLiteral("Jean-Pierre Dupont\r\nDirecteur commercial\r\nL'Atelier Réuni SARL\r\n12 rue de la Paix\r\n"
                            "75011 Paris\r\nTél : 01 23 45 67 89\r\njean.dupont@atelier-reuni.fr\r\nwww.atelier-reuni.fr\r\n");
  return texte.left(2000);
}

void BM_LectureCollage(benchmark::State& state) {
  const QString texte = Signature2000();
  for (auto _ : state) benchmark::DoNotOptimize(LectureCollage::Lire(texte));
}
BENCHMARK(BM_LectureCollage)->Unit(benchmark::kMillisecond);

void BM_LectureCollage_AnalyseSeule(benchmark::State& state) {
  // The text must stay the one BM_LectureCollage reads, or the gap between the two times no longer
  // shows what the reading adds to the analysis.
  const QString texte = Signature2000();
  for (auto _ : state) benchmark::DoNotOptimize(AnalyseDesContenus::AnalyserContenu(texte));
}
BENCHMARK(BM_LectureCollage_AnalyseSeule)->Unit(benchmark::kMillisecond);

// The same keystroke in the assistant's window: the change of its paste box
// reads the text and writes the fourteen boxes.
void BM_FrappeAssistant(benchmark::State& state) {
  AssurerApplication();
  FormAssistImportSoc assistant;
  auto* texte = assistant.findChild<QPlainTextEdit*>(QStringLiteral("TexteAction"));
  // Filled before the loop, so this first large change is not timed. One character is held back
  // for the typed one.
  texte->setPlainText(Signature2000().left(1999));
  QTextCursor curseur(texte->document());
  curseur.movePosition(QTextCursor::End);
  // Insertion and deletion alternate, which keeps the text from growing however many rounds the
  // library chooses.
  bool bascule = false;
  for (auto _ : state) {
    // One character typed, then rubbed out: each is a change of the box.
    if (bascule) curseur.deletePreviousChar();
    else curseur.insertText(QStringLiteral("a"));
    bascule = !bascule;
  }
}
BENCHMARK(BM_FrappeAssistant)->Unit(benchmark::kMillisecond);

}  // namespace
