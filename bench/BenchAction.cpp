// The action editor on a file of 100,000 companies: the company proposals
// for each key typed and for the card plus a searched name, the display of
// one stored action, and one tick of the highlight fade. Beside them, the
// same look-up through the raw SQLite C API, and the case-folding LIKE scan
// that a look-up without the folded-key index would be.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "agenda/FormAction.h"
#include "agenda/NomsAgenda.h"
#include "agenda/PropositionsSocietes.h"
#include "agenda/ReglesAction.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/CleRecherche.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

constexpr int kSocietes = 100000;
// What a user types in the company box, key after key...
const std::vector<const char*> kFrappes = {"d", "du", "dup", "dupo", "dupon", "l'", "l'a", "l'at", "é", "éb"};
// ... and the names the reading of a text searches: words of two letters
// or more.
const std::vector<const char*> kNoms = {"du", "dup", "dupon", "l'a", "l'ate", "éb", "ma", "marin", "so", "ca"};

class MondeAction {
 public:
  MondeAction() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    Principale::Chemin = m_dossier.path();
    const QString fichier = m_dossier.path() + QStringLiteral("/Brennix.dat");
    Schema::CreerBaseVide(fichier);
    m_base = OuvrirBase();
    // Names made of syllables, so that a first letter finds a few thousand
    // companies as in a real file, with accents and apostrophes.
    const char* const syllabes[] = {"ba", "dé", "du", "pon", "ma", "rin", "l'a", "te", "lier", "é", "bé", "nis", "to",
                                    "ri", "ca", "gar", "age", "so", "cié", "vo", "fè", "vre", "ki", "zo", "x", "y"};
    std::mt19937 hasard(20261219);
    Transaction transaction(*m_base);
    for (int i = 0; i < kSocietes; ++i) {
      QString nom;
      for (int k = 0, n = 2 + int(hasard() % 3); k < n; ++k) nom += QString::fromUtf8(syllabes[hasard() % std::size(syllabes)]);
      nom = nom.at(0).toUpper() + nom.mid(1) + u' ' + QString::number(hasard() % 1000);
      QString contact;
      for (int k = 0, n = 2 + int(hasard() % 2); k < n; ++k) contact += QString::fromUtf8(syllabes[hasard() % std::size(syllabes)]);
      (void)m_base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, NomContact) VALUES (?, ?)"),
                       {nom, QString(contact.at(0).toUpper() + contact.mid(1))});
    }
    (void)m_base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                    "VALUES (40, 12, '2026-03-11 09:30:00', '2026-02-18 14:05:12', 'marc', "
                                    "'Rappeler M. O''Brien pour le devis (OTL00AF3C)')"));
    (void)transaction.Valider();
    Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
  }
  Base& LaBase() {
    m_base = OuvrirBase();
    return *m_base;
  }

 private:
  QTemporaryDir m_dossier;
  std::shared_ptr<Base> m_base;
};

MondeAction& LeMonde() {
  static MondeAction& monde = Banc::Garder<MondeAction>();
  return monde;
}

// Runs one look-up per iteration over the keys typed and reports the 95th
// percentile, in milliseconds, beside the mean that the library gives.
template <typename F>
void ParFrappe(benchmark::State& state, F recherche, const std::vector<const char*>& frappes = kFrappes) {
  std::vector<double> durees;
  size_t k = 0;
  for (auto _ : state) {
    const QString frappe = QString::fromUtf8(frappes[k++ % frappes.size()]);
    const auto debut = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(recherche(frappe));
    durees.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
  }
  std::sort(durees.begin(), durees.end());
  if (!durees.empty()) state.counters["p95_ms"] = durees[size_t(double(durees.size() - 1) * 0.95)];
}

void BM_SocieteKeyUp(benchmark::State& state) {
  Base& base = LeMonde().LaBase();
  ParFrappe(state, [&](const QString& frappe) { return PropositionsSocietes::PourSaisie(base, frappe)->size(); });
}
BENCHMARK(BM_SocieteKeyUp)->Unit(benchmark::kMillisecond);

void BM_ChercherSocietes(benchmark::State& state) {
  Base& base = LeMonde().LaBase();
  ParFrappe(state, [&](const QString& frappe) {
    return PropositionsSocietes::PourCarteEtNom(base, 12, QStringLiteral("Carte"), frappe).size();
  }, kNoms);
}
BENCHMARK(BM_ChercherSocietes)->Unit(benchmark::kMillisecond);

// Raw baseline: the same folded-key range through the C API, rows read as
// UTF-16 text, no list built.
void BM_SocieteKeyUp_SQLiteBrut(benchmark::State& state) {
  sqlite3* db = LeMonde().LaBase().Poignee();
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT Num, RaisonSociale FROM Societes WHERE CleRecherche(RaisonSociale) >= ?1 AND "
                     "CleRecherche(RaisonSociale) < ?2 ORDER BY +RaisonSociale",
                     -1, &requete, nullptr);
  ParFrappe(state, [&](const QString& frappe) {
    const QString bas = CleRecherche::Replier(frappe);
    QString haut = bas;
    haut.back() = QChar(haut.back().unicode() + 1);
    sqlite3_bind_text16(requete, 1, bas.utf16(), int(bas.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_text16(requete, 2, haut.utf16(), int(haut.size() * 2), SQLITE_TRANSIENT);
    int n = 0;
    while (sqlite3_step(requete) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text16(requete, 1));
      ++n;
    }
    sqlite3_reset(requete);
    return n;
  });
  sqlite3_finalize(requete);
}
BENCHMARK(BM_SocieteKeyUp_SQLiteBrut)->Unit(benchmark::kMillisecond);

// What the look-up costs without the index: the case-folding LIKE walks
// every row.
void BM_SocieteKeyUp_BalayageLike(benchmark::State& state) {
  Base& base = LeMonde().LaBase();
  ParFrappe(state, [&](const QString& frappe) {
    Enregistrements lignes = base.OuvrirEnregistrements(
        QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE RaisonSociale LIKE ? ORDER BY RaisonSociale"),
        {QVariant(frappe + u'%')});
    int n = 0;
    for (; !lignes.EstFin(); lignes.Suivant()) ++n;
    return n;
  });
}
BENCHMARK(BM_SocieteKeyUp_BalayageLike)->Unit(benchmark::kMillisecond);

// The display of one stored action in the loaded editor, reopening the
// shared connection that the display closes.
void BM_AfficherItem(benchmark::State& state) {
  LeMonde();
  auto* editeur = static_cast<FormAction*>(Fenetres::Charger(NomsAgenda::FormAction::Nom));
  for (auto _ : state) editeur->AfficherItem(40, 0);
  benchmark::DoNotOptimize(editeur->Boite(NomsAgenda::FormAction::JourJ)->text());
}
BENCHMARK(BM_AfficherItem)->Unit(benchmark::kMillisecond);

// One tick over 48 painted fields, colours kept in the model...
void BM_TicFondu(benchmark::State& state) {
  ReglesAction::Surbrillance fondu;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 48; ++i) fondu.Peindre(QStringLiteral("Jour") + QString::number(i));
    state.ResumeTiming();
    benchmark::DoNotOptimize(fondu.Tic());
  }
}
BENCHMARK(BM_TicFondu)->Unit(benchmark::kMicrosecond);

// ... and the whole tick of the editor, colours written to its widgets.
void BM_TicFondu_Editeur(benchmark::State& state) {
  LeMonde();
  auto* editeur = static_cast<FormAction*>(Fenetres::Charger(NomsAgenda::FormAction::Nom));
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 42; ++i) editeur->Peindre(NomsAgenda::Element(NomsAgenda::FormListeActions::Jour, i));
    state.ResumeTiming();
    editeur->Timer1_Timer();
  }
}
BENCHMARK(BM_TicFondu_Editeur)->Unit(benchmark::kMicrosecond);

}  // namespace
