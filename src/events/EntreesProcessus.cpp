/*
 * Turns the journal rows written by automatic processes into list items, and gathers them during a
 * follow-up load. A load calls Preparer, then Ligne for each row, then Terminer, which hands the
 * items and the pending-task flag to the callback. While a search text is typed the items of the
 * last full load stay, but the flag is worked out again. The free functions hold no state; they
 * also explain an empty list and check the number typed for a manual run.
 */
#include "events/EntreesProcessus.h"

#include "core/Base.h"
#include "core/DeclenchementProcessus.h"
#include "events/ConventionsEvenements.h"

namespace Processus {

namespace {

const QString kNotice = QStringLiteral("(PRC");
const QString kTache = QStringLiteral("(TRC");

// 42 gives "000042N"; NumeroItem reads the number back up to the "N".
QString Cle(int num) { return QStringLiteral("%1N").arg(num, 6, 10, QLatin1Char('0')); }

}  // namespace

std::optional<QString> Item(const LigneSuivi& ligne) {
  const QString& detail = ligne.detail;
  if (!detail.contains(kNotice)) return std::nullopt;
  QString texte = detail;
  // The link is cut off before splitting, so it cannot end up in the shown line.
  if (const qsizetype lien = texte.indexOf(Evenements::kLienOutlook); lien >= 0) texte.truncate(lien);
  const QStringList lignes = texte.split(QStringLiteral("\r\n"));
  const QString jour = Evenements::TexteJour(ligne.date);
  if (!detail.contains(kTache)) {
    // The process name follows the first ")" of the first line and one more
    // character.
    const QString& premiere = lignes.first();
    const qsizetype parenthese = premiere.indexOf(u')');
    // "(PRC12) Relance" has its ")" at 6, so the name is read from 8: "Relance". Without a ")",
    // only the first character is dropped.
    return Cle(ligne.num) + u' ' + jour + u' ' + premiere.mid(parenthese >= 0 ? parenthese + 2 : 1);
  }
  // A task's label is on its second line; without one there is nothing to show.
  if (lignes.size() < 2) return std::nullopt;
  const QString marque = detail.contains(QStringLiteral("che exécutée")) ? QStringLiteral(" Réalisé ") : QString(14, u' ');
  return Cle(ligne.num) + QString(15, u' ') + jour + marque + lignes.at(1);
}

bool TacheEnAttente(const QString& texteEvenement) {
  return texteEvenement.contains(kTache) && !texteEvenement.contains(QStringLiteral("Tâche exécutée"));
}

int NumeroItem(const QString& item) {
  int numero = 0;
  for (QChar c : item) {
    // Stopping above 99999999 keeps the next step at 999999999 at most, within an int.
    if (!c.isDigit() || numero > 99999999) break;
    numero = numero * 10 + c.digitValue();
  }
  return numero;
}

Explication Expliquer(int nombreProcessus, Base* base) {
  if (nombreProcessus == 0) return {kQuestion, kPointsQuestion};
  Explication explication{kIntroduction + QStringLiteral("\r\n"), kPointsListe};
  if (!base) return explication;
  Enregistrements lignes =
      base->OuvrirEnregistrements(QStringLiteral("SELECT Declencheur, Param FROM Processus ORDER BY Num"));
  const QStringList& libelles = ListeDeclencheurs();
  QString liste;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QVariant declencheur = lignes.Champ(0);
    // A null trigger becomes -1 and, like an index outside the labels, shows a blank label instead
    // of reading out of the list.
    const int index = declencheur.isNull() ? -1 : int(declencheur.toLongLong());
    liste += QStringLiteral("\r\n- ") + (index >= 0 && index < libelles.size() ? libelles.at(index) : QString()) + u' ' +
             lignes.Champ(1).toString();
  }
  // Added only after a complete read, so an error midway leaves the introduction alone.
  if (!lignes.Erreur().EstErreur()) explication.texte += liste;
  return explication;
}

ExecutionManuelle PreparerExecutionManuelle(const QString& reponse, qint64 numSoc) {
  bool ok = false;
  const int numero = reponse.trimmed().toInt(&ok);
  if (!ok || numero < 0 || numero > 32767) return {};
  return {true, numero, numSoc};
}

}  // namespace Processus

void EntreesProcessus::Preparer(const QString& recherche) {
  m_tacheEnAttente = false;
  if (recherche.isEmpty()) m_items.clear();
}

void EntreesProcessus::Ligne(const LigneSuivi& ligne, const QString& texteEvenement, const QString& recherche) {
  // Comes before the search test, so a pending task is noticed during a search too.
  if (Processus::TacheEnAttente(texteEvenement)) m_tacheEnAttente = true;
  if (!recherche.isEmpty()) return;
  if (std::optional<QString> item = Processus::Item(ligne)) m_items.append(*item);
}

void EntreesProcessus::Terminer() {
  // Calling an empty std::function would throw.
  if (m_fin) m_fin(m_items, m_tacheEnAttente);
}
