// The action editor's live reading and its save on a file of 100,000
// companies and 300,000 contacts: one key typed in the text (every field
// read again, the name searched among contacts and companies), the one
// UPDATE of a changed action, and the whole save with its local refreshes
// (the agenda panel, the calendar's stand-in; the external calendars are the
// noting stand-ins). Beside them, the same contact look-up and the same
// UPDATE through the raw SQLite C API.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "agenda/EnregistrementAction.h"
#include "agenda/FormAction.h"
#include "agenda/FormListeActions.h"
#include "agenda/FormNewCal.h"
#include "agenda/LectureAction.h"
#include "agenda/NomsAgenda.h"
#include "core/CleRecherche.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

constexpr int kSocietes = 100000;
constexpr int kContacts = 300000;
constexpr int kAction = 7;
const QString kPhrase = QStringLiteral("Appeler Jean Martin demain à 14h pendant 2 heures chez le client pour le devis");

void Remplir(Base& base) {
  const char* const syllabes[] = {"ba", "dé", "du", "pon", "ma", "rin", "l'a", "te", "lier", "é", "bé", "nis", "to",
                                  "ri", "ca", "gar", "age", "so", "cié", "vo", "fè", "vre", "ki", "zo", "x", "y"};
  std::mt19937 hasard(20261219);
  const auto nom = [&] {
    QString n;
    for (int k = 0, fin = 2 + int(hasard() % 3); k < fin; ++k) n += QString::fromUtf8(syllabes[hasard() % std::size(syllabes)]);
    return QString(n.at(0).toUpper() + n.mid(1));
  };
  for (int i = 1; i <= kSocietes; ++i)
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact) VALUES (?, ?, ?)"),
                        {i, QString(nom() + u' ' + QString::number(hasard() % 1000)), nom()});
  // First names drawn from the program's own list, as a real file spreads them.
  for (int i = 1; i <= kContacts; ++i) {
    QString prenom = Principale::Prenoms[hasard() % Principale::Prenoms.size()].toString().toLower();
    prenom[0] = prenom.at(0).toUpper();
    (void)base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom) VALUES (?, ?, ?)"),
                        {1 + int(hasard() % kSocietes), prenom, nom()});
  }
  (void)base.Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                     "VALUES (?, 12, '2026-03-11 09:30:00', '2026-02-18 14:05:12', 'jdupont', "
                                     "'Rappeler M. O''Brien pour le devis (OTL00AF3C)')"),
                      {kAction});
}

BaseTemporaire& LaBase() {
  static BaseTemporaire& base = Banc::Garder<BaseTemporaire>(Remplir);
  base.Activer();
  return base;
}

void Preparer() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  AssurerApplication();
  LaBase();
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
}

void NoterP95(benchmark::State& state, std::vector<double>& durees) {
  std::sort(durees.begin(), durees.end());
  if (!durees.empty()) state.counters["p95_ms"] = durees[size_t(double(durees.size() - 1) * 0.95)];
}

double MillisecondesDepuis(std::chrono::steady_clock::time_point debut) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
}

// Reports the 95th percentile, in milliseconds, beside the mean that the
// library gives.
template <typename F>
void AvecP95(benchmark::State& state, F mesure) {
  std::vector<double> durees;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    mesure();
    durees.push_back(MillisecondesDepuis(debut));
  }
  NoterP95(state, durees);
}

// One key typed into the sentence, the reading on: every field is read
// again and the name looked up.
void BM_FrappeLecture(benchmark::State& state) {
  Preparer();
  auto* editeur = static_cast<FormAction*>(Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom));
  qsizetype n = 0;
  AvecP95(state, [&] {
    n = n % kPhrase.size() + 1;
    editeur->TexteAction()->setPlainText(kPhrase.left(n));
  });
  state.counters["propositions"] = double(editeur->ListeSoc()->count());
  Fenetres::Decharger(NomsAgenda::FormAction::Nom);
}
BENCHMARK(BM_FrappeLecture)->Unit(benchmark::kMillisecond);

// The name search alone, on the same prefixes.
void BM_ChercherNom(benchmark::State& state) {
  Preparer();
  qsizetype n = 0;
  AvecP95(state, [&] {
    n = n % kPhrase.size() + 1;
    auto base = OuvrirBase();
    benchmark::DoNotOptimize(LectureAction::ChercherNom(*base, kPhrase.left(n)).propositions.size());
  });
}
BENCHMARK(BM_ChercherNom)->Unit(benchmark::kMillisecond);

// Raw baseline: the contact look-up of "JEAN" through the C API, rows read
// as UTF-16 text, no list built.
void BM_ChercherNom_SQLiteBrut(benchmark::State& state) {
  Preparer();
  auto base = OuvrirBase();
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(base->Poignee(),
                     "SELECT NumSoc, Prenom, Nom FROM Contacts WHERE (CleRecherche(Prenom) >= 'jean' AND CleRecherche(Prenom) < 'jeao') "
                     "OR (CleRecherche(Nom) >= 'jean' AND CleRecherche(Nom) < 'jeao') ORDER BY +Nom, Num",
                     -1, &requete, nullptr);
  int lignes = 0;
  AvecP95(state, [&] {
    lignes = 0;
    while (sqlite3_step(requete) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text16(requete, 1));
      benchmark::DoNotOptimize(sqlite3_column_text16(requete, 2));
      ++lignes;
    }
    sqlite3_reset(requete);
  });
  state.counters["lignes"] = lignes;
  sqlite3_finalize(requete);
}
BENCHMARK(BM_ChercherNom_SQLiteBrut)->Unit(benchmark::kMillisecond);

// The one UPDATE of a changed action...
void BM_EcrireAction(benchmark::State& state) {
  Preparer();
  int i = 0;
  AvecP95(state, [&] {
    auto base = OuvrirBase();
    const EnregistrementAction::LigneAction ligne{.num = kAction,
                                                  .numSoc = 12,
                                                  .detail = QStringLiteral("Rappeler M. O'Brien %1\r\n(OTL00AF3C)").arg(++i),
                                                  .utilisateur = QStringLiteral("jdupont"),
                                                  .dateEvenement = QDateTime(QDate(2026, 3, 11), QTime(9, 30))};
    benchmark::DoNotOptimize(EnregistrementAction::EcrireAction(*base, ligne));
  });
}
BENCHMARK(BM_EcrireAction)->Unit(benchmark::kMillisecond);

// ... beside the same UPDATE prepared once through the C API.
void BM_EcrireAction_SQLiteBrut(benchmark::State& state) {
  Preparer();
  auto base = OuvrirBase();
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(base->Poignee(),
                     "UPDATE Evenements SET DtMAJ = ?1, NumSoc = 12, Detail = ?2, DateEvenement = '2026-03-11 09:30:00', "
                     "Utilisateur = 'jdupont' WHERE Num = ?3",
                     -1, &requete, nullptr);
  int i = 0;
  AvecP95(state, [&] {
    const QByteArray detail = QStringLiteral("Rappeler M. O'Brien %1\r\n(OTL00AF3C)").arg(++i).toUtf8();
    sqlite3_bind_text(requete, 1, "2026-03-05 08:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_text(requete, 2, detail.constData(), int(detail.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(requete, 3, kAction);
    sqlite3_step(requete);
    sqlite3_reset(requete);
  });
  sqlite3_finalize(requete);
}
BENCHMARK(BM_EcrireAction_SQLiteBrut)->Unit(benchmark::kMillisecond);

// The whole save of a changed action, from the click to the unloaded
// editor, with the agenda panel and the calendar loaded.
void BM_EnregistrerAction(benchmark::State& state) {
  Preparer();
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  Fenetres::Enregistrer(NomsAgenda::FormNewCal::Nom, [] { return new FormNewCal; });
  Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
  Fenetres::AuPremierPlan(NomsAgenda::FormNewCal::Nom);
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  int i = 0;
  std::vector<double> durees;
  for (auto _ : state) {
    state.PauseTiming();
    auto* editeur = static_cast<FormAction*>(Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom));
    editeur->AfficherItem(kAction, 0);
    editeur->TexteAction()->setPlainText(QStringLiteral("Rappeler M. O'Brien pour le devis n°%1").arg(++i));
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(editeur->TexteAction(), &touche);
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    editeur->IconeMenu_Click(1);
    durees.push_back(MillisecondesDepuis(debut));
  }
  NoterP95(state, durees);
  Fenetres::Decharger(NomsAgenda::FormNewCal::Nom);
  Fenetres::Decharger(NomsAgenda::FormListeActions::Nom);
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 0);
}
BENCHMARK(BM_EnregistrerAction)->Unit(benchmark::kMillisecond);

}  // namespace
