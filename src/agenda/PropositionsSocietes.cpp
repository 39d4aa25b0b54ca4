/*
 * Builds the company proposals from prefix searches on the Societes table. PourCarteEtNom and
 * PourSaisie let CleRecherche write the condition and its parameters, then hand the open rows to
 * Ajouter, which reads them to the end and closes them. RaisonSociale goes the other way, from a
 * number to a name.
 */
#include "agenda/PropositionsSocietes.h"

#include "core/Base.h"
#include "core/CleRecherche.h"

namespace PropositionsSocietes {

namespace {

// Rows of "SELECT Num, RaisonSociale": read by position, one look-up of a
// large file lists thousands of them.
void Ajouter(Enregistrements& lignes, QList<PropositionSociete>& liste) {
  for (; !lignes.EstFin(); lignes.Suivant()) liste.append({lignes.Champ(1).toString(), lignes.Champ(0).toLongLong()});
  lignes.Fermer();
}

}  // namespace

QString Separateur() { return QString(64, u'-'); }

QList<PropositionSociete> PourCarteEtNom(Base& base, qint64 numCarte, const QString& nomCarte, const QString& nomRecherche) {
  QList<PropositionSociete> liste;
  if (numCarte > 0) liste.append({nomCarte, numCarte});
  if (nomRecherche.isEmpty()) return liste;
  QVariantList parametres;
  // Both calls fill the same parameter list, so their order must be that of the two conditions in
  // the query.
  const QString surNom = CleRecherche::Debut(QStringLiteral("RaisonSociale"), nomRecherche, parametres);
  const QString surContact = CleRecherche::Debut(QStringLiteral("NomContact"), nomRecherche, parametres);
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE (") + surNom + QStringLiteral(") OR (") + surContact +
          QStringLiteral(") ORDER BY +RaisonSociale"),
      parametres);
  // Leaving here keeps a separator from ending the list with nothing under it.
  if (lignes.EstFin()) return liste;
  if (!liste.isEmpty()) liste.append({Separateur(), -1});
  Ajouter(lignes, liste);
  return liste;
}

std::optional<QList<PropositionSociete>> PourSaisie(Base& base, const QString& saisie) {
  // A text that matches no company gives an empty list instead, which is not the same answer.
  if (saisie.trimmed().isEmpty()) return std::nullopt;
  QList<PropositionSociete> liste;
  QVariantList parametres;
  const QString condition = CleRecherche::Debut(QStringLiteral("RaisonSociale"), saisie, parametres);
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE ") + condition + QStringLiteral(" ORDER BY +RaisonSociale"),
      parametres);
  Ajouter(lignes, liste);
  return liste;
}

std::optional<QString> RaisonSociale(Base& base, qint64 num) {
  Enregistrements ligne =
      base.OuvrirEnregistrements(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {num});
  if (ligne.EstFin()) return std::nullopt;
  return ligne.Texte(QStringLiteral("RaisonSociale"));
}

}  // namespace PropositionsSocietes
