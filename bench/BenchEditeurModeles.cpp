// The template editor: the tree rebuilt from 500 templates of 50 KB, beside
// the same statement and groups on a raw connection; the editing page's
// GetXHTML round trip on a 50 KB document, beside an empty script call; the
// editing page loaded until ready.

#include "BaseTemporaire.h"
#include "../tests/templates/FauxHoteEditeurHtml.h"
#include "templates/EditeurModeles.h"
#include "templates/FormNewModeles.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/PagesModeles.h"

#include "ApplicationBanc.h"
#include "Banc.h"
#include "SQLiteBrut.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

namespace {

// The application object and the web engine's shared graphics context are
// made by main (bench/Main.cpp).
QApplication* Application() {
  // The cast gives null unless the running application object is a QApplication, so
  // AssurerApplication has to run first. The benchmarks below call this function for that effect
  // and ignore the pointer.
  AssurerApplication();
  return qobject_cast<QApplication*>(qApp);
}

// Built once, on the first call, so building the text is not part of later timings. The limit
// counts UTF-16 units, not bytes: paragraphs are added until the size reaches 51,200, then the
// closing tags, so the result is slightly longer than that, and longer still in UTF-8 because of
// the accents.
const QString& Contenu50Ko() {
  static const QString texte = []() -> QString {
    QString t = QStringLiteral("<html><head><title></title></head><body>");
    while (t.size() < 50 * 1024) t += QStringLiteral("<p>Bonjour #prenom#, voici l'offre « été » n° 12 345.</p>");
    return t + QStringLiteral("</body></html>");
  }();
  return texte;
}

// The rows are inserted on the first call only, while Activer runs on every call, because another
// benchmark in the same program may have activated its own base since.
BaseTemporaire& Base500() {
  static BaseTemporaire base([](Base& b) {
    // i % 7 spreads the rows over types 0 to 6: 72 templates each for types 0 to 2 and 71 each for
    // the others. Names are padded to three digits, so i = 7 gives "Modèle d'essai 007" with type
    // 0.
    for (int i = 0; i < 500; ++i)
      if (!b.Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu, Utilisateur) VALUES (?, ?, ?, ?, ?)"),
                      {QStringLiteral("Modèle d'essai %1").arg(i, 3, 10, QChar(u'0')), i % 7, QStringLiteral("Sujet"), Contenu50Ko(),
                       QStringLiteral("jdupont")}))
        qFatal("insertion");
  });
  base.Activer();
  return base;
}

void BM_ArbreModeles_TroisColonnes(benchmark::State& etat) {
  Application();
  Base500();
  for (auto _ : etat) benchmark::DoNotOptimize(LireArbreModeles());
}
BENCHMARK(BM_ArbreModeles_TroisColonnes)->Unit(benchmark::kMillisecond);

// Baseline: the tree's three columns read by the same statement on a raw
// connection, and the same groups made of them.
void BM_ArbreModeles_SQLiteBrut(benchmark::State& etat) {
  Application();
  // The raw connection reads the file of the same base, so both tree benchmarks see identical
  // rows.
  SQLiteBrut brut(Base500().Fichier());
  // Prepared once, outside the timed loop. FRANCAIS is not a collation built into SQLite, so it
  // must be registered on this connection before the statement is prepared.
  sqlite3_stmt* requete =
      brut.Preparer("SELECT Num, NomModele, TypeModele FROM Modeles ORDER BY TypeModele, NomModele COLLATE FRANCAIS");
  for (auto _ : etat) {
    QList<GroupeModeles> groupes;
    while (brut.Pas(requete) == SQLITE_ROW) {
      const QString libelle = NomTypeModele(sqlite3_column_int(requete, 2));
      // A type without a label contributes no group, and its templates are left out.
      if (libelle.isEmpty()) continue;
      // Groups are matched by label, not by type number, so two types with the same label would
      // share one group. Rows arrive sorted by type, hence the groups come out in the order of
      // their first type.
      auto groupe = std::find_if(groupes.begin(), groupes.end(), [&](const GroupeModeles& g) { return g.libelle == libelle; });
      if (groupe == groupes.end()) {
        groupes.append({libelle, {}});
        // Appending can move the list's storage, which invalidates the iterator from the search,
        // so it is taken again from the end.
        groupe = groupes.end() - 1;
      }
      groupe->modeles.append(
          {QStringLiteral("A") + QString::number(sqlite3_column_int64(requete, 0)),
           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 1)), sqlite3_column_bytes(requete, 1))});
    }
    // The one prepared statement serves every iteration, so it has to be made ready for the next
    // pass before the loop comes round.
    brut.Reprendre(requete);
    if (brut.Arreter(etat)) return;
    // An empty result would give a very short and meaningless time, so it is reported as an error
    // instead.
    if (groupes.isEmpty()) return etat.SkipWithError("aucun modèle lu");
    benchmark::DoNotOptimize(groupes);
  }
}
BENCHMARK(BM_ArbreModeles_SQLiteBrut)->Unit(benchmark::kMillisecond);

// The window is built once with a fake editor host and a fake text surface, so the loop times the
// reading of the list and the filling of the window, without a web engine.
void BM_ArbreModeles_FenetreEntiere(benchmark::State& etat) {
  Application();
  Base500();
  FormNewModeles fenetre(std::make_unique<FauxHoteEditeurHtml>(), std::make_unique<FausseSurfaceTx>());
  for (auto _ : etat) fenetre.Logique().ChargerListeModeles();
}
BENCHMARK(BM_ArbreModeles_FenetreEntiere)->Unit(benchmark::kMillisecond);

// The host is created and its page loaded on the first call only; later calls return the same host
// and ignore their argument. That first load falls before the timed loop of the benchmark that
// triggers it.
HoteEditeurHtmlWeb& HotePret(QWidget& parent) {
  static HoteEditeurHtmlWeb* hote = nullptr;
  if (!hote) {
    hote = new HoteEditeurHtmlWeb(&parent);
    hote->Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
    if (!hote->AttendrePage(30000)) qFatal("page");
  }
  return *hote;
}

// The shared host keeps this widget as its parent for the rest of the run, so it must not be a
// local of one benchmark.
QWidget& Parent() {
  static QWidget& parent = Banc::Garder<QWidget>();
  return parent;
}

void BM_CkGetHtml_50Ko(benchmark::State& etat) {
  Application();
  HoteEditeurHtmlWeb& hote = HotePret(Parent());
  // The document is set once before the loop, so only reading it back is timed.
  EditeurHtml::CkSetHtml(hote, Contenu50Ko());
  for (auto _ : etat) benchmark::DoNotOptimize(EditeurHtml::CkGetHtml(hote));
}
BENCHMARK(BM_CkGetHtml_50Ko)->Unit(benchmark::kMillisecond);

// The same shared host and script path as BM_CkGetHtml_50Ko, without fetching the document: the
// difference between the two times is the cost of producing and carrying back the 50 KB. The
// called function belongs to the editing page, so that page must be loaded first.
void BM_CkGetHtml_BaseAppelVide(benchmark::State& etat) {
  Application();
  HoteEditeurHtmlWeb& hote = HotePret(Parent());
  for (auto _ : etat) benchmark::DoNotOptimize(hote.Executer(QStringLiteral("retenirSelection()")));
}
BENCHMARK(BM_CkGetHtml_BaseAppelVide)->Unit(benchmark::kMillisecond);

// Each iteration pays for a new widget, a new host, the page load and their destruction. The
// widget is declared first so that the host is destroyed before its parent.
void BM_PageEditeurPrete(benchmark::State& etat) {
  Application();
  for (auto _ : etat) {
    QWidget parent;
    HoteEditeurHtmlWeb hote(&parent);
    hote.Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
    if (!hote.AttendrePage(30000)) etat.SkipWithError("page non chargée");
  }
}
BENCHMARK(BM_PageEditeurPrete)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PageEditeurPrete_BasePageVide(benchmark::State& etat) {
  Application();
  for (auto _ : etat) {
    QWidget parent;
    HoteEditeurHtmlWeb hote(&parent);
    // The page is set directly on the view, with the same wait afterwards, so the difference from
    // BM_PageEditeurPrete is what the editing page itself adds.
    hote.Vue()->setHtml(QStringLiteral("<html><body></body></html>"));
    if (!hote.AttendrePage(30000)) etat.SkipWithError("page non chargée");
  }
}
BENCHMARK(BM_PageEditeurPrete_BasePageVide)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
