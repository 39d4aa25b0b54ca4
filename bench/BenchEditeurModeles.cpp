// The template editor: the tree rebuilt from 500 templates of 50 KB, beside
// reading every column as the table's full select would; the editing page's
// GetXHTML round trip on a 50 KB document, beside an empty script call; the
// editing page loaded until ready.

#include "BaseTemporaire.h"
#include "../tests/templates/FauxHoteEditeurHtml.h"
#include "templates/EditeurModeles.h"
#include "templates/FormNewModeles.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/PagesModeles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

namespace {

// Whichever bench makes the application object, the web views need their
// shared graphics context said before it: at static initialisation.
const bool kMoteurWebPrepare = [] {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparerMoteurWeb();
  return true;
}();

QApplication* Application() {
  if (!qApp) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PreparerMoteurWeb();
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    // Never destroyed: the web engine's own teardown at exit must not run
    // after the application object is gone.
    new QApplication(argc, argv);
  }
  return qobject_cast<QApplication*>(qApp);
}

const QString& Contenu50Ko() {
  static const QString texte = []() -> QString {
    QString t = QStringLiteral("<html><head><title></title></head><body>");
    while (t.size() < 50 * 1024) t += QStringLiteral("<p>Bonjour #prenom#, voici l'offre « été » n° 12 345.</p>");
    return t + QStringLiteral("</body></html>");
  }();
  return texte;
}

BaseTemporaire& Base500() {
  static BaseTemporaire base([](Base& b) {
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

void BM_ArbreModeles_BaseToutesColonnes(benchmark::State& etat) {
  Application();
  Base500();
  for (auto _ : etat) {
    auto base = OuvrirBase();
    Enregistrements rs = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Modeles ORDER BY TypeModele, NomModele"));
    qsizetype total = 0;
    for (; !rs.EstFin(); rs.Suivant())
      for (int c = 0; c < rs.NombreChamps(); ++c) total += rs.Champ(c).toString().size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ArbreModeles_BaseToutesColonnes)->Unit(benchmark::kMillisecond);

void BM_ArbreModeles_FenetreEntiere(benchmark::State& etat) {
  Application();
  Base500();
  FormNewModeles fenetre(std::make_unique<FauxHoteEditeurHtml>(), std::make_unique<FausseSurfaceTx>());
  for (auto _ : etat) fenetre.Logique().ChargerListeModeles();
}
BENCHMARK(BM_ArbreModeles_FenetreEntiere)->Unit(benchmark::kMillisecond);

HoteEditeurHtmlWeb& HotePret(QWidget& parent) {
  static HoteEditeurHtmlWeb* hote = nullptr;
  if (!hote) {
    hote = new HoteEditeurHtmlWeb(&parent);
    hote->Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
    if (!hote->AttendrePage(30000)) qFatal("page");
  }
  return *hote;
}

QWidget& Parent() {
  static QWidget* parent = new QWidget;
  return *parent;
}

void BM_CkGetHtml_50Ko(benchmark::State& etat) {
  Application();
  HoteEditeurHtmlWeb& hote = HotePret(Parent());
  EditeurHtml::CkSetHtml(hote, Contenu50Ko());
  for (auto _ : etat) benchmark::DoNotOptimize(EditeurHtml::CkGetHtml(hote));
}
BENCHMARK(BM_CkGetHtml_50Ko)->Unit(benchmark::kMillisecond);

void BM_CkGetHtml_BaseAppelVide(benchmark::State& etat) {
  Application();
  HoteEditeurHtmlWeb& hote = HotePret(Parent());
  for (auto _ : etat) benchmark::DoNotOptimize(hote.Executer(QStringLiteral("retenirSelection()")));
}
BENCHMARK(BM_CkGetHtml_BaseAppelVide)->Unit(benchmark::kMillisecond);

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
    hote.Vue()->setHtml(QStringLiteral("<html><body></body></html>"));
    if (!hote.AttendrePage(30000)) etat.SkipWithError("page non chargée");
  }
}
BENCHMARK(BM_PageEditeurPrete_BasePageVide)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
