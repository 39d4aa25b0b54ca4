// One run of the financial-document computation over nine filled lines,
// against the raw work of reading and writing the same 45 numbers.

#include "core/Formats.h"
#include "sales/CalculTotaux.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

EtatFinance NeufLignes() {
  EtatFinance etat;
  for (int i = 1; i <= 9; ++i) {
    const QString n = QString::number(i);
    etat.Definir(u"Article" + n, QStringLiteral("Article %1").arg(i));
    etat.Definir(u"Quantite" + n, QStringLiteral("%1,5").arg(i));
    etat.Definir(u"Montant" + n, QStringLiteral("%1 234,56").arg(i));
    etat.Definir(u"TVA" + n, i % 2 ? QStringLiteral("20") : QStringLiteral("5,5"));
  }
  etat.Definir(QStringLiteral("Pourcentage"), QStringLiteral("10"));
  return etat;
}

void BM_CalculTotaux9Lignes(benchmark::State& etat) {
  ReglagesCalcul reglages;
  reglages.utilisateur = QStringLiteral("jdupont");
  reglages.aujourdhui = QDate(2026, 12, 19);
  const EtatFinance depart = NeufLignes();
  for (auto _ : etat) {
    EtatFinance champs = depart;
    CalculTotaux(champs, reglages);
    benchmark::DoNotOptimize(champs.Ecritures());
  }
}

// Raw: 45 field texts parsed as numbers and written back with the line
// pattern, nothing else.
void BM_Brut45Nombres(benchmark::State& etat) {
  QStringList textes;
  for (int i = 0; i < 45; ++i) textes << QStringLiteral("%1 234,56").arg(i);
  for (auto _ : etat) {
    QStringList sorties;
    for (QString texte : textes) {
      texte.remove(u' ');
      texte.replace(u',', u'.');
      sorties << Formats::Nombre(texte.toDouble(), QStringLiteral("# ##0.00"));
    }
    benchmark::DoNotOptimize(sorties);
  }
}

}  // namespace

BENCHMARK(BM_CalculTotaux9Lignes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Brut45Nombres)->Unit(benchmark::kMicrosecond);
