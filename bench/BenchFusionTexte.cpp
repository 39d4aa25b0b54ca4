// The text merge of a 20 KB HTML template for 1,000 contacts of a local
// database, against raw code doing the least of the same work: one prepared
// query of the contact and its company and one replace per token.

#include "Banc.h"
#include "BaseTemporaire.h"
#include "templates/FusionTexte.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kContacts = 1000;

// Paragraphs of an e-mail with the usual tokens, styled as an editor writes
// them (colours hold hash signs too), repeated to 20 KB.
QString Gabarit(bool finance) {
  QString paragraphe = QStringLiteral(
      "<p style=\"color:#1b3f73;font-family:Arial\">Bonjour #titre# #nom#,</p>"
      "<p style=\"color:#333333\">Suite à notre échange, la société #raisonsociale# (#adresse1#, #cp# #ville#) "
      "recevra notre offre. Pour toute question, écrivez-nous ou répondez à #email#.</p>"
      "<table style=\"border:1px solid #cccccc\"><tr><td>Contact</td><td>#prenom# #nom#</td></tr>"
      "<tr><td>Date</td><td>#date#</td></tr></table>"
      "<p>Bien cordialement,<br>#monnom# — #masociete#</p>");
  if (finance)
    paragraphe += QStringLiteral("<p>Total HT : #TotalHT# — Total TTC : #TotalTTC# — ligne 1 : #PUHT1# / #TTC1#</p>");
  QString texte = QStringLiteral("<html><body>");
  while (texte.size() < 20000) texte += paragraphe;
  return texte + QStringLiteral("</body></html>");
}

BaseTemporaire& Base1000() {
  static BaseTemporaire& donnees = Banc::Garder<BaseTemporaire>([](Base& base) { RemplirContacts(base, kContacts); });
  return donnees;
}

void Fusionner(benchmark::State& etat, bool finance) {
  Base1000().Activer();
  const QString gabarit = Gabarit(finance);
  for (auto _ : etat) {
    qsizetype total = 0;
    for (int i = 1; i <= kContacts; ++i) total += RemplacerChamps(gabarit, -1, i, 0, ModeTexte::Html).size();
    benchmark::DoNotOptimize(total);
  }
  etat.SetItemsProcessed(etat.iterations() * kContacts);
}

void BM_Fusion1000Contacts(benchmark::State& etat) { Fusionner(etat, false); }
void BM_Fusion1000ContactsAvecFinance(benchmark::State& etat) { Fusionner(etat, true); }

// Raw: the contact and its company in one prepared query, then each token
// of the template replaced once, exactly.
void BM_Brut1000Contacts(benchmark::State& etat) {
  FusionBrute(etat, Base1000().Fichier(),
              "SELECT c.Nom, c.Prenom, c.Email, c.Titre, s.RaisonSociale, s.Adresse1, s.CP, s.Ville "
              "FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc WHERE c.Num = ?",
              Gabarit(false),
              {QStringLiteral("#nom#"), QStringLiteral("#prenom#"), QStringLiteral("#email#"), QStringLiteral("#titre#"),
               QStringLiteral("#raisonsociale#"), QStringLiteral("#adresse1#"), QStringLiteral("#cp#"),
               QStringLiteral("#ville#")},
              kContacts, true);
}

}  // namespace

BENCHMARK(BM_Fusion1000Contacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fusion1000ContactsAvecFinance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut1000Contacts)->Unit(benchmark::kMillisecond);
