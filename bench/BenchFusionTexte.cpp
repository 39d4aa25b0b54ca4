// The text merge of a 20 KB HTML template for 1,000 contacts of a local
// database, against raw code doing the least of the same work: one prepared
// query of the contact and its company and one replace per token.

#include "BaseTemporaire.h"
#include "templates/FusionTexte.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
  static BaseTemporaire donnees([](Base& base) {
    for (int i = 1; i <= kContacts; ++i) {
      (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES (?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("SOCIÉTÉ %1 & Cie").arg(i), QStringLiteral("%1 rue de l'Église").arg(i),
                     QStringLiteral("750%1").arg(i % 100, 2, 10, QChar(u'0')), QStringLiteral("Paris")});
      (void)base.Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom, Email, Titre) VALUES (?, ?, ?, ?, ?, ?)"),
                    {i, i, QStringLiteral("Dupont%1").arg(i), QStringLiteral("Jean"),
                     QStringLiteral("jean%1@exemple.fr").arg(i), QStringLiteral("M.")});
      (void)base.Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalHT, TotalTTC, Quantite1, "
                                   "Montant1, TVA1, Devise) VALUES (?, 'Devis', '2026-12-01 00:00:00', 250, 300, 2.5, 100, 20, "
                                   "'EUR')"),
                    {i});
    }
  });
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
  const QString gabarit = Gabarit(false);
  sqlite3* base = nullptr;
  sqlite3_open_v2(Base1000().Fichier().toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(base,
                     "SELECT c.Nom, c.Prenom, c.Email, c.Titre, s.RaisonSociale, s.Adresse1, s.CP, s.Ville "
                     "FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc WHERE c.Num = ?",
                     -1, &requete, nullptr);
  const QStringList jetons{QStringLiteral("#nom#"),      QStringLiteral("#prenom#"), QStringLiteral("#email#"),
                           QStringLiteral("#titre#"),    QStringLiteral("#raisonsociale#"), QStringLiteral("#adresse1#"),
                           QStringLiteral("#cp#"),       QStringLiteral("#ville#")};
  for (auto _ : etat) {
    qsizetype total = 0;
    for (int i = 1; i <= kContacts; ++i) {
      sqlite3_bind_int(requete, 1, i);
      QString texte = gabarit;
      if (sqlite3_step(requete) == SQLITE_ROW) {
        for (int c = 0; c < jetons.size(); ++c) {
          const QString valeur = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, c)));
          texte.replace(jetons.at(c), valeur.toHtmlEscaped());
        }
      }
      sqlite3_reset(requete);
      total += texte.size();
    }
    benchmark::DoNotOptimize(total);
  }
  etat.SetItemsProcessed(etat.iterations() * kContacts);
  sqlite3_finalize(requete);
  sqlite3_close(base);
}

}  // namespace

BENCHMARK(BM_Fusion1000Contacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fusion1000ContactsAvecFinance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut1000Contacts)->Unit(benchmark::kMillisecond);
