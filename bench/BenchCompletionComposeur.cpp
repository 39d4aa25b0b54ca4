// The composer's address completion on 100,000 contacts: one keystroke (the
// search, the lines, the list's model) beside the raw count of the same LIKE
// query, with the 95th percentile; a fragment that matches 20,000 contacts
// filling the list beside its raw count. The spell check of a 50 KB message
// beside hunspell's spell() over the same words.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "mail/CompletionAdresses.h"
#include "mail/Orthographe.h"

#include <QStringListModel>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <hunspell.hxx>
#include <string>
#include <vector>

namespace {

BaseTemporaire& CentMilleContacts() {
  static BaseTemporaire base([](Base& b) {
    for (int i = 0; i < 100000; ++i) {
      // One contact in five, 20,000 in all, is at masse.fr. The others are spread over 97 domains,
      // so contact 4242 is at domaine71.test.
      const QString domaine = i % 5 == 0 ? QStringLiteral("masse.fr") : QStringLiteral("domaine%1.test").arg(i % 97);
      if (!b.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Email) VALUES (?, ?, ?, ?)"),
                      {i / 3, QStringLiteral("Prénom%1").arg(i), QStringLiteral("Nom%1").arg(i),
                       QStringLiteral("prenom%1.nom%1@%2").arg(i).arg(domaine)}))
        qFatal("insertion");
    }
  });
  return base;
}

// The fragments differ in how many addresses they match: nom4242 is in 11 (4242 and 42420 to
// 42429), om5555. in a single one, and o'b in none. The one in capitals matches too, as LIKE
// ignores case for ASCII letters.
const std::vector<QString> kFrappes = {QStringLiteral("nom4242"), QStringLiteral("NOM777"), QStringLiteral("m9999"),
                                       QStringLiteral("o'b"), QStringLiteral("om5555.")};

template <typename F>
void ParFrappe(benchmark::State& etat, F travail) {
  // Each call is also timed on its own, because the library reports a mean and the percentile
  // needs the separate durations.
  std::vector<double> durees;
  size_t k = 0;
  for (auto _ : etat) {
    // The fragments are taken in turn, so 100 rounds type each of the five 20 times.
    const QString& frappe = kFrappes[k++ % kFrappes.size()];
    const auto debut = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(travail(frappe));
    durees.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
  }
  std::sort(durees.begin(), durees.end());
  // With 100 durations the index is 99 × 0.95 cut down to 94, the 95th value in rising order. The
  // test for an empty list keeps the subtraction from wrapping round.
  if (!durees.empty()) etat.counters["p95_ms"] = durees[size_t(double(durees.size() - 1) * 0.95)];
}

qsizetype Remplir(Base& base, QStringListModel& modele, const QString& fragment) {
  const auto contacts = CompletionAdresses::Rechercher(base, fragment);
  // A failed search gives -1, which cannot be taken for a number of lines.
  if (!contacts) return -1;
  modele.setStringList(CompletionAdresses::Lignes(*contacts));
  return modele.rowCount();
}

qint64 CompterBrut(Base& base, const QString& fragment) {
  // The pattern comes from MotifContient, and the ESCAPE clause makes the backslash its escape
  // character. Only Email is searched here.
  return base.Valeur(QStringLiteral("SELECT count(*) FROM Contacts WHERE Email LIKE ? ESCAPE '\\'"),
                     {CompletionAdresses::MotifContient(fragment)})
      .valeur.toLongLong();
}

void BM_CompletionFrappe(benchmark::State& etat) {
  AssurerApplication();
  CentMilleContacts().Activer();
  auto base = OuvrirBase();
  // The model is kept from one keystroke to the next, so each search replaces the lines of the one
  // before.
  QStringListModel modele;
  ParFrappe(etat, [&](const QString& f) { return Remplir(*base, modele, f); });
}
BENCHMARK(BM_CompletionFrappe)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CompletionFrappe_BaseCompteBrut(benchmark::State& etat) {
  CentMilleContacts().Activer();
  auto base = OuvrirBase();
  ParFrappe(etat, [&](const QString& f) { return CompterBrut(*base, f); });
}
BENCHMARK(BM_CompletionFrappe_BaseCompteBrut)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CompletionVingtMille(benchmark::State& etat) {
  AssurerApplication();
  CentMilleContacts().Activer();
  auto base = OuvrirBase();
  QStringListModel modele;
  // The 20,000 contacts at masse.fr must give 20,001 rows, one more than the contacts. Any other
  // number, or the -1 of a failed search, marks the benchmark as failed.
  for (auto _ : etat)
    if (Remplir(*base, modele, QStringLiteral("@masse")) != 20001) etat.SkipWithError("lignes");
}
BENCHMARK(BM_CompletionVingtMille)->Unit(benchmark::kMillisecond);

void BM_CompletionVingtMille_BaseCompteBrut(benchmark::State& etat) {
  CentMilleContacts().Activer();
  auto base = OuvrirBase();
  // The raw count has no additional line, hence exactly 20,000.
  for (auto _ : etat)
    if (CompterBrut(*base, QStringLiteral("@masse")) != 20000) etat.SkipWithError("compte");
}
BENCHMARK(BM_CompletionVingtMille_BaseCompteBrut)->Unit(benchmark::kMillisecond);

// A 50 KB message with a misspelt word in each paragraph.
QString Message() {
  QString html = QStringLiteral("<html><head><style>p{color:#113355}</style></head><body>");
  // The length is counted in characters of the HTML, tags included. The misspelt word is
  // "contnet", once in each paragraph.
  for (int i = 0; html.size() < 50 * 1024; ++i)
    html += QStringLiteral("<p>Bonjour, je vous écris au sujet du devis numéro %1 que nous avons préparé pour "
                           "l'école : il est contnet de la remise accordée et des délais de livraison.</p>")
                .arg(i);
  return html + QStringLiteral("</body></html>");
}

const Orthographe::Dictionnaire& Dico() {
  // Loaded once and kept. Without a French dictionary the whole program stops, as there would be
  // nothing to measure.
  static const auto dico = Orthographe::Dictionnaire::ChargerFrancais();
  if (!dico) qFatal("dictionnaire français introuvable");
  return *dico;
}

void BM_Orthographe50Ko(benchmark::State& etat) {
  const QString html = Message();
  const Orthographe::Dictionnaire& dico = Dico();
  for (auto _ : etat) {
    const Orthographe::Resultat r = Orthographe::Verifier(html, [&dico](const QString& m) { return dico.Correct(m); });
    // Every paragraph holds a mistake, so a result without any mark means the check did not do its
    // work.
    if (!r.trouve) etat.SkipWithError("aucune marque");
    benchmark::DoNotOptimize(r.html.size());
  }
}
BENCHMARK(BM_Orthographe50Ko)->Unit(benchmark::kMillisecond);

void BM_Orthographe50Ko_BaseSpellBrut(benchmark::State& etat) {
  // The words the check looks up, read once; then only the look-ups.
  std::vector<std::string> mots;
  (void)Orthographe::Verifier(Message(), [&mots](const QString& m) {
    // Every word is accepted, so the check goes through the whole message. Repeated words are
    // kept, and the raw loop then makes as many look-ups as the check asked for.
    mots.push_back(m.toStdString());
    return true;
  });
  Hunspell moteur("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
  for (auto _ : etat) {
    int faux = 0;
    // spell() gives a non-zero value for a correct word, so this counts the refused ones.
    for (const std::string& mot : mots) faux += moteur.spell(mot) ? 0 : 1;
    benchmark::DoNotOptimize(faux);
  }
}
BENCHMARK(BM_Orthographe50Ko_BaseSpellBrut)->Unit(benchmark::kMillisecond);

}  // namespace
