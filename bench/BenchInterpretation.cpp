// The readers of event texts run on every keystroke of the quick entry and
// the action editor: date + time + type of a 200-character text, and the
// duration, beside the raw baseline of one pass of the matching key over the
// same text. Each reader's per-call median and 99th percentile are counters.

#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

const QStringList kTextes = {
    QStringLiteral("Rappeler M. Lefèvre demain à 14h30 pour le devis de réhabilitation thermique ; il attend "
                   "notre proposition chiffrée avant la réunion de chantier. Prévoir l'envoi du catalogue 2027."),
    QStringLiteral("RDV le 12 mars avec Mme Françoise Dupont-Moreau (responsable achats) chez le client à Besançon, "
                   "démonstration du logiciel puis déjeuner ; apporter les bons de commande signés et le RIB."),
    QStringLiteral("Envoyer le devis n° 2026/117 par mail, relancer dans 15j si pas de réponse ; appeler le standard "
                   "au 03 81 12 34 56 et demander le service comptabilité pour la facture de novembre dernier."),
    QStringLiteral("Le 02/12/2026 vous avez écrit :\r\nRéunion d'équipe pendant 2h de 9h à 11h, ordre du jour : "
                   "congés de fin d'année, planning des livraisons, colis en retard et opportunité d'affaire."),
};

void Mesurer(benchmark::State& etat, const std::function<void(const QString&)>& lecteur) {
  Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
  std::vector<double> durees;
  durees.reserve(1 << 16);
  size_t i = 0;
  for (auto _ : etat) {
    const QString& texte = kTextes.at(qsizetype(i++ % kTextes.size()));
    const auto debut = std::chrono::steady_clock::now();
    lecteur(texte);
    const auto fin = std::chrono::steady_clock::now();
    if (durees.size() < durees.capacity()) durees.push_back(std::chrono::duration<double, std::micro>(fin - debut).count());
  }
  std::sort(durees.begin(), durees.end());
  if (!durees.empty()) {
    etat.counters["mediane_us"] = durees[durees.size() / 2];
    etat.counters["p99_us"] = durees[std::min(durees.size() - 1, durees.size() * 99 / 100)];
  }
  Horloge::Liberer();
}

void BM_CleSeule(benchmark::State& etat) {
  Mesurer(etat, [](const QString& t) { benchmark::DoNotOptimize(TraitementChaines::NormaliserTexte(t)); });
}
BENCHMARK(BM_CleSeule);

void BM_DateHeureType(benchmark::State& etat) {
  Mesurer(etat, [](const QString& t) {
    benchmark::DoNotOptimize(InterpreterDate(t));
    benchmark::DoNotOptimize(InterpreterHeure(t));
    benchmark::DoNotOptimize(TypeEvenement(t));
  });
}
BENCHMARK(BM_DateHeureType);

void BM_Duree(benchmark::State& etat) {
  Mesurer(etat, [](const QString& t) { benchmark::DoNotOptimize(InterpreterDuree(t)); });
}
BENCHMARK(BM_Duree);

}  // namespace
