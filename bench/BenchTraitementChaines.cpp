// The matching key against QString::toUpper on the same 1 MB of French text,
// in the two shapes the program feeds it: list rows (names, short notes) and
// long notes of the 30000 characters the key keeps.

#include "core/TraitementChaines.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Compares NormaliserTexte with toUpper on one generated French text, cut either into lines or
// into large blocks. TexteFrancais builds the text once, Lignes and Blocs derive their lists from
// it, and Mesurer runs the given function over a list. The lists are arguments to Mesurer, so they
// are built before its timed loop starts.
constexpr qsizetype kOctets = 1 << 20;
constexpr qsizetype kBloc = 30000;

const QStringList kPhrases = {
    QStringLiteral("Société Générale d'Île-de-France, 12 rue de la Paix"),
    QStringLiteral("Rendez-vous à Besançon avec Mme Françoise Lefèvre (responsable achats)."),
    QStringLiteral("Relance du devis n°2024/117 : l'œuvre complète, livrée à Noël."),
    QStringLiteral("Cœur de métier : maîtrise d'œuvre, études thermiques & réhabilitation."),
    QStringLiteral("M. Jérôme Dupont-Moreau, directeur général délégué"),
    QStringLiteral("Appel téléphonique : rappeler jeudi après 14h30, très intéressé !"),
    QStringLiteral("SARL Les Ateliers Réunis — menuiserie, ébénisterie, agencement"),
    QStringLiteral("Envoyé le catalogue 2025 ; prévoir une démonstration en février."),
};

// Sentences drawn in a fixed order, lines ended by CR LF, up to 1 MB in UTF-8.
const QString& TexteFrancais() {
  static const QString texte = [] {
    std::mt19937 hasard(42);
    // The bounds are inclusive, hence the minus one: eight sentences give indexes 0 to 7.
    std::uniform_int_distribution<int> phrase(0, int(kPhrases.size()) - 1);
    std::uniform_int_distribution<int> parLigne(1, 3);
    QString resultat;
    qsizetype octets = 0;
    while (octets < kOctets) {
      QString ligne;
      for (int n = parLigne(hasard); n > 0; --n) ligne += kPhrases.at(phrase(hasard)) + u' ';
      ligne += QStringLiteral("\r\n");
      // Counts UTF-8 bytes, not QChars: an é adds 2 here but 1 to size(). The loop ends after the
      // line that reaches kOctets, so the text may run slightly over.
      octets += ligne.toUtf8().size();
      resultat += ligne;
    }
    return resultat;
  }();
  return texte;
}

const QStringList& Lignes() {
  // The text ends with CR LF, so a plain split would add an empty last row.
  static const QStringList lignes = TexteFrancais().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  return lignes;
}

const QStringList& Blocs() {
  static const QStringList blocs = [] {
    QStringList resultat;
    const QString& texte = TexteFrancais();
    // Cuts by QChar count, wherever that falls in a line, and keeps the CR LF pairs. The last
    // block may be shorter, since mid stops at the end of the text.
    for (qsizetype i = 0; i < texte.size(); i += kBloc) resultat << texte.mid(i, kBloc);
    return resultat;
  }();
  return blocs;
}

template <typename Fonction>
void Mesurer(benchmark::State& etat, const QStringList& textes, Fonction fonction) {
  for (auto _ : etat) {
    for (const QString& texte : textes) benchmark::DoNotOptimize(fonction(texte));
  }
  // Both shapes report the size of the whole text, so their rates share the same base.
  etat.SetBytesProcessed(etat.iterations() * TexteFrancais().toUtf8().size());
}

void BM_NormaliserTexte_Lignes(benchmark::State& etat) { Mesurer(etat, Lignes(), TraitementChaines::NormaliserTexte); }
void BM_ToUpper_Lignes(benchmark::State& etat) {
  Mesurer(etat, Lignes(), [](const QString& texte) { return texte.toUpper(); });
}
void BM_NormaliserTexte_Blocs(benchmark::State& etat) { Mesurer(etat, Blocs(), TraitementChaines::NormaliserTexte); }
void BM_ToUpper_Blocs(benchmark::State& etat) {
  Mesurer(etat, Blocs(), [](const QString& texte) { return texte.toUpper(); });
}

BENCHMARK(BM_ToUpper_Lignes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormaliserTexte_Lignes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToUpper_Blocs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormaliserTexte_Blocs)->Unit(benchmark::kMillisecond);

}  // namespace
