// Telvane's readers of event texts, each beside its raw baseline in the same
// run: the date and time of 10,000 texts of 200 characters against the
// matching key of the same texts, and the company look-up in 100,000
// companies and 300,000 contacts against the same queries through SQLite
// itself.

#include "Banc.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "remote/FormRemote.h"
#include "remote/LectureDates.h"
#include "remote/LectureEvenements.h"
#include "remote/ModSysteme.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace {

// The list is built on the first call and shared after that, so the readers and their baseline
// work on the very same 10,000 texts and their times can be compared. Both callers fetch it before
// their loop, which keeps the building out of the timings.
const QStringList& TextesEvenements() {
  static const QStringList textes = [] {
    const QStringList morceaux{
        QStringLiteral("Rappeler M. Durand le 12 mars à 14h30 "), QStringLiteral("pour le devis de l'extension, "),
        QStringLiteral("RDV chez Bêta Industries dans 2 semaines "), QStringLiteral("urgent : facture impayée "),
        QStringLiteral("tél. 01 23 45 67 89 après-midi "), QStringLiteral("réunion de chantier lundi matin "),
        QStringLiteral("envoyer la propal avant le 05/04/2026 "), QStringLiteral("dîner avec le client à 20h ")};
    // The seed is fixed so that the texts do not change from one run to the next; a random seed
    // would make two runs incomparable.
    std::mt19937 hasard(7);
    // Both bounds are inclusive, hence the size less one: eight pieces give indexes 0 to 7.
    std::uniform_int_distribution<int> choix(0, int(morceaux.size()) - 1);
    QStringList resultat;
    for (int i = 0; i < 10000; ++i) {
      // Whole pieces are added until the text reaches 200 characters. The first piece is 38 long,
      // so drawn every time it would give 190 after five, then 228 after six.
      QString texte;
      while (texte.size() < 200) texte += morceaux.at(choix(hasard));
      // The cut brings each text to exactly 200 characters, often in the middle of a piece, so a
      // text may end on a truncated date or time.
      resultat << texte.left(200);
    }
    return resultat;
  }();
  return textes;
}

// One iteration is the whole batch, both readers on every text, so the time shown is for 10,000
// texts and not for one call.
void BM_TelvaneDateEtHeure10000Textes(benchmark::State& etat) {
  const QStringList& textes = TextesEvenements();
  for (auto _ : etat) {
    for (const QString& texte : textes) {
      benchmark::DoNotOptimize(remote::InterpreterDate(texte));
      benchmark::DoNotOptimize(remote::InterpreterHeure(texte));
    }
  }
  // Counts texts rather than batches, which gives a rate per text beside the time per batch.
  etat.SetItemsProcessed(etat.iterations() * textes.size());
}
BENCHMARK(BM_TelvaneDateEtHeure10000Textes)->Unit(benchmark::kMillisecond);

// A single key pass per text, against two readers per text above: the ratio of the two times tells
// how much the reading costs over the key alone.
void BM_BrutNormaliserTexte10000Textes(benchmark::State& etat) {
  const QStringList& textes = TextesEvenements();
  for (auto _ : etat) {
    for (const QString& texte : textes) benchmark::DoNotOptimize(TraitementChaines::NormaliserTexte(texte));
  }
  etat.SetItemsProcessed(etat.iterations() * textes.size());
}
BENCHMARK(BM_BrutNormaliserTexte10000Textes)->Unit(benchmark::kMillisecond);

// 100,000 companies and three contacts each; one company and one contact
// carry the name the text looks for.
class GrandAnnuaire {
 public:
  // Creates the schema first, then opens the file again for writing and fills it in one
  // transaction. The transaction is declared after the connection it refers to, so it is destroyed
  // before it.
  GrandAnnuaire() {
    Schema::CreerBaseVide(Fichier());
    auto base = Base::Ouvrir(Fichier(), ModeOuverture::LectureEcriture);
    Transaction transaction(*base);
    // Contact i goes to company 1 + i % 100000, so contacts 100000, 200000 and 300000 all belong
    // to company 1. Contact 150000 starts at company 50001 and the last UPDATE moves it to 73123.
    // The generated names hold only a fixed word, hexadecimal digits and numbers, so none of them
    // can contain Garnier. The last UPDATE counts on contacts being numbered from 1 in the order
    // of insertion.
    const char* const instructions[] = {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO Societes (Num, RaisonSociale) SELECT i, 'Société ' || hex(randomblob(4)) || ' ' || i FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
        "INSERT INTO Contacts (NumSoc, Nom, Prenom) SELECT 1 + i % 100000, 'NOM' || hex(randomblob(3)), 'Prénom' "
        "FROM n",
        "UPDATE Societes SET RaisonSociale = 'Garnier Menuiserie' WHERE Num = 73123",
        "UPDATE Contacts SET Nom = 'Garnier', NumSoc = 73123 WHERE Num = 150000"};
    // A failed statement ends the program, since timings on a half-filled directory would mean
    // nothing.
    for (const char* sql : instructions) {
      if (!base->Executer(QString::fromUtf8(sql))) qFatal("L'annuaire du banc d'essai n'a pas pu être rempli");
    }
    if (!transaction.Valider()) qFatal("L'annuaire du banc d'essai n'a pas pu être rempli");
  }
  QString Dossier() const { return m_dossier.path(); }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }

 private:
  // Removed from disk with its content when this object is destroyed, so the object must outlive
  // every connection to the file. As a member it already exists when the constructor body asks for
  // Fichier().
  QTemporaryDir m_dossier;
};

const GrandAnnuaire& Annuaire() {
  static const GrandAnnuaire& monde = Banc::Garder<GrandAnnuaire>();
  return monde;
}

// The baseline below has GARNIER, the word after "chez", written into its queries: change the name
// here and it must change there and in the directory too.
const QString kTexteSixMots = QStringLiteral("Rdv chez Garnier demain pour devis");

// Sorts the caller's samples in place and takes the index (n - 1) * 0.95 rounded down: 100 samples
// give 94.05, so index 94, the 95th smallest. Without the early return, n - 1 would wrap round on
// an empty list.
void Centile95(benchmark::State& etat, std::vector<double>& durees) {
  if (durees.empty()) return;
  std::sort(durees.begin(), durees.end());
  etat.counters["p95_ms"] = durees.at(size_t(double(durees.size() - 1) * 0.95));
}

void BM_TelvaneTrouverSocietes100000(benchmark::State& etat) {
  // Set before the loop, so that a directory built by this call is not timed.
  remote::FormRemote::Instance().DefinirChemin(Annuaire().Dossier());
  std::vector<double> durees;
  for (auto _ : etat) {
    QElapsedTimer chrono;
    chrono.start();
    const qint64 num = remote::TrouverSocietesPossibles(kTexteSixMots);
    durees.push_back(double(chrono.nsecsElapsed()) / 1e6);
    // Checks that the look-up still finds the planted company, as a fast wrong answer would pass
    // for a good time. It marks the run as failed but does not leave the loop by itself.
    if (num != 73123) etat.SkipWithError("société non trouvée");
  }
  Centile95(etat, durees);
}
BENCHMARK(BM_TelvaneTrouverSocietes100000)->Unit(benchmark::kMillisecond);

// The same work through SQLite (the connection declaring the schema's
// functions, as every raw baseline does): the connection, the look-up at the word
// after CHEZ and the candidates, with the engine's own LIKE.
void BM_BrutTrouverSocietes100000(benchmark::State& etat) {
  // The statements the look-up makes for this text, bound the same way.
  QVariantList bornesNom, bornesSociete;
  // Debut returns a condition with plain "?" marks and puts its lower and upper bounds in the
  // list. The marks are numbered here so that they match the explicit bind positions used in the
  // loop: ?1 for the LIKE pattern, ?2 and ?3 for the bounds.
  const QByteArray rechercheSql =
      (QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ?1 ESCAPE '\\' OR Num IN "
                      "(SELECT NumSoc FROM Contacts WHERE ") +
       CleRecherche::Debut(QStringLiteral("Nom"), QStringLiteral("GARNIER"), bornesNom)
           .replace(QStringLiteral(">= ?"), QStringLiteral(">= ?2"))
           .replace(QStringLiteral("< ?"), QStringLiteral("< ?3")) +
       QStringLiteral(") ORDER BY Num"))
          .toUtf8();
  // Here the bounds come first, as ?1 and ?2, and ?3 serves twice, for the contact's name and
  // first name. The loop binds the bounds taken from bornesNom to this query as well, both
  // conditions being made for the prefix GARNIER.
  const QByteArray candidatsSql =
      (QStringLiteral("SELECT RaisonSociale FROM Societes WHERE ") +
       CleRecherche::Debut(QStringLiteral("RaisonSociale"), QStringLiteral("GARNIER"), bornesSociete)
           .replace(QStringLiteral(">= ?"), QStringLiteral(">= ?1"))
           .replace(QStringLiteral("< ?"), QStringLiteral("< ?2")) +
       QStringLiteral(" OR Num IN (SELECT NumSoc FROM Contacts WHERE Nom = ?3 OR Prenom = ?3) ORDER BY RaisonSociale"))
          .toUtf8();
  // These hold the bytes bound below with SQLITE_STATIC, which SQLite does not copy, so they must
  // live until the statements are finalized.
  const QByteArray bas = bornesNom.at(0).toString().toUtf8(), haut = bornesNom.at(1).toString().toUtf8();
  std::vector<double> durees;
  for (auto _ : etat) {
    QElapsedTimer chrono;
    chrono.start();
    // Opened anew in each iteration, inside the measured span. It closes at the end of the body,
    // after the sample is taken, so closing counts in the library's mean but not in the
    // percentile.
    SQLiteBrut brut(Annuaire().Fichier(), SQLITE_OPEN_READWRITE);
    sqlite3* db = brut.Db();
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(db, rechercheSql.constData(), -1, &requete, nullptr);
    sqlite3_bind_text(requete, 1, "%GARNIER%", -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 2, bas.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 3, haut.constData(), -1, SQLITE_STATIC);
    // Only the first row is read, the lowest number because of ORDER BY Num. The column is looked
    // at only once a row is known to be there.
    if (sqlite3_step(requete) != SQLITE_ROW || sqlite3_column_int64(requete, 0) != 73123)
      etat.SkipWithError("société non trouvée");
    // Must come before the next prepare, which overwrites the same pointer.
    sqlite3_finalize(requete);
    sqlite3_prepare_v2(db, candidatsSql.constData(), -1, &requete, nullptr);
    sqlite3_bind_text(requete, 1, bas.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 2, haut.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 3, "GARNIER", -1, SQLITE_STATIC);
    while (sqlite3_step(requete) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(requete, 0));
    sqlite3_finalize(requete);
    durees.push_back(double(chrono.nsecsElapsed()) / 1e6);
  }
  Centile95(etat, durees);
}
BENCHMARK(BM_BrutTrouverSocietes100000)->Unit(benchmark::kMillisecond);

}  // namespace
