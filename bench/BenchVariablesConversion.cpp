// The template editor's variable search: one keystroke over the full
// catalogue (222 items) with the shown list rebuilt, beside filling that list
// with the catalogue unfiltered. The conversion of an old template: a page of
// 200 hash-sign tokens loaded into a document and turned into merge fields,
// beside loading the same page alone.

#include "ApplicationBanc.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CatalogueVariables.h"
#include "templates/ConversionModeles.h"
#include "templates/VariablesEditeur.h"

#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

void BM_RechercheVariableFrappe(benchmark::State& etat) {
  AssurerApplication();
  QListWidget liste;
  const QStringList& catalogue = CatalogueVariables::ListeComplete();
  const QStringList frappes{QStringLiteral("n"), QStringLiteral("no"), QStringLiteral("nom"), QString()};
  int n = 0;
  for (auto _ : etat) {
    liste.clear();
    liste.addItems(VariablesEditeur::Rechercher(catalogue, frappes[n++ % frappes.size()]));
    benchmark::DoNotOptimize(liste.count());
  }
}

// Raw: the list filled with the whole catalogue, nothing filtered.
void BM_BrutRemplirListeVariables(benchmark::State& etat) {
  AssurerApplication();
  QListWidget liste;
  const QStringList& catalogue = CatalogueVariables::ListeComplete();
  for (auto _ : etat) {
    liste.clear();
    liste.addItems(catalogue);
    benchmark::DoNotOptimize(liste.count());
  }
}

QByteArray Page200Jetons() {
  static const char* const noms[] = {"nom", "prenom", "SITUATION", "ville", "cp", "adresse1", "Fiabilitéd'intégration",
                                     "raisonsociale", "email", "titre"};
  QString page = QStringLiteral("<html><body>");
  for (int i = 0; i < 200; ++i) {
    if (i % 10 == 0) page += QStringLiteral("<p>");
    page += QStringLiteral("Texte « été » n°%1 #%2%3# ").arg(i).arg(QString::fromUtf8(noms[i % 10])).arg(i / 10 % 9 + 1);
    if (i % 10 == 9) page += QStringLiteral("</p>");
  }
  return (page + QStringLiteral("</body></html>")).toUtf8();
}

void BM_Conversion200Jetons(benchmark::State& etat) {
  AssurerApplication();
  const QByteArray page = Page200Jetons();
  for (auto _ : etat) {
    DocumentTx document;
    document.LoadFromMemory(page, Tx::FormatHtml, false);
    ConversionModeles::TxReplaceOldFields(document);
    benchmark::DoNotOptimize(document.Champs().size());
  }
}

// Raw: the same page loaded, nothing replaced.
void BM_BrutChargement200Jetons(benchmark::State& etat) {
  AssurerApplication();
  const QByteArray page = Page200Jetons();
  for (auto _ : etat) {
    DocumentTx document;
    document.LoadFromMemory(page, Tx::FormatHtml, false);
    benchmark::DoNotOptimize(document.Text().size());
  }
}

}  // namespace

BENCHMARK(BM_RechercheVariableFrappe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrutRemplirListeVariables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Conversion200Jetons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrutChargement200Jetons)->Unit(benchmark::kMillisecond);
