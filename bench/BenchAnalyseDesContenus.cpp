// Reading of captured pages and signatures, each beside the matching key of
// the same text (one NormaliserTexte pass, the floor of any reading of it).

#include "core/TraitementChaines.h"
#include "events/AnalyseContenu.h"
#include "events/AnalyseSignature.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// A directory page of about 30,000 characters: address blocks, names with
// job titles, telephone and fax lines, page furniture.
const QString& PageAnnuaire() {
  static const QString page = [] {
    QString texte = QStringLiteral("https://www.annuaire-pro.fr/recherche?q=plombier\r\nRésultats de la recherche\r\n");
    for (int i = 1; texte.size() < 30000; ++i) {
      texte += QStringLiteral(
                   "%1 Établissements Dupont-Lefèvre & Fils\r\n%1 rue de l'Église\r\n75008 Paris\r\n"
                   "Tél. : 01 23 45 67 %2\r\nFax : 01 23 45 67 90\r\ncontact%1@dupont-lefevre.fr\r\n"
                   "Jean-Pierre Martin\r\nDirecteur commercial\r\nHoraires d'ouverture : 9h-18h\r\n")
                   .arg(i)
                   .arg(i % 90 + 10, 2, 10, QChar(u'0'));
    }
    return texte.left(30000);
  }();
  return page;
}

// A 20 kB reply: a long quoted-free body, then a full signature.
const QString& CorpsDeMail() {
  static const QString corps = [] {
    QString texte = QStringLiteral("Bonjour Monsieur,\r\n\r\n");
    while (texte.size() < 19500)
      texte += QStringLiteral("Suite à notre échange, je vous confirme la commande des pièces détachées ; "
                              "livraison prévue la semaine prochaine à l'adresse habituelle.\r\n");
    texte += QStringLiteral(
        "Cordialement,\r\nJean DUPONT\r\nDirecteur commercial\r\nDupont Conseil SARL\r\n12 rue de la Paix\r\n"
        "75001 Paris\r\nTél : 01 23 45 67 89\r\nMobile : 06 12 34 56 78\r\njean.dupont@dupont-conseil.fr\r\n");
    return texte;
  }();
  return corps;
}

void BM_Cle_Page30000(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(TraitementChaines::NormaliserTexte(PageAnnuaire()));
}
void BM_AnalyserContenu_Page30000(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(AnalyseDesContenus::AnalyserContenu(PageAnnuaire()));
}
void BM_Cle_Mail20k(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(TraitementChaines::NormaliserTexte(CorpsDeMail()));
}
void BM_AnalyserSignature_Mail20k(benchmark::State& etat) {
  for (auto _ : etat) benchmark::DoNotOptimize(AnalyserSignature(CorpsDeMail()));
}

BENCHMARK(BM_Cle_Page30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyserContenu_Page30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cle_Mail20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyserSignature_Mail20k)->Unit(benchmark::kMillisecond);

}  // namespace
