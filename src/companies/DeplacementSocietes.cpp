/*
 * Changes the category of a list of companies and records each change in the journal. Deplacer
 * runs its reads, journal entries and updates through one ExecutionCommande, whose Terminer
 * decides the outcome of the whole batch. Listeners are notified only after that succeeds.
 */
#include "companies/DeplacementSocietes.h"

#include "companies/ExecutionCommande.h"
#include "core/JournalEvenements.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Notificateur.h"

namespace DeplacementSocietes {

// A move from A to B by user U reads "Changement catégorie : A > B Par U".
QString TexteHistorique(const QString& ancienne, const QString& nouvelle, const QString& utilisateur) {
  return QStringLiteral("Changement catégorie : ") + ancienne + QStringLiteral(" > ") + nouvelle +
         QStringLiteral(" Par ") + utilisateur;
}

JournalEvenements::Entree EntreeHistorique(qint64 numSoc, const QString& quand, const QString& texte) {
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateEvenement = quand;
  entree.dateCreation = quand;
  entree.utilisateur = QStringLiteral("Systeme");
  entree.detail = texte;
  entree.dtMAJ = quand;
  return entree;
}

std::optional<QList<qint64>> Deplacer(Base& base, const Demande& demande) {
  // Taken once, so all rows and journal entries of a request carry the same date.
  const QString maintenant = Horloge::TexteBase(demande.maintenant);
  CommandesListe::ExecutionCommande execution(base);
  QList<qint64> deplacees;
  for (const qint64 num : demande.numeros) {
    Enregistrements ligne =
        execution.Lire(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {num});
    // Tested before EstFin, so that a failed read is not taken for a company without a row.
    if (execution.EnEchec()) break;
    if (ligne.EstFin()) continue;
    const QString ancienne = ligne.Texte(QStringLiteral("Categorie"));
    // The old category is copied out first, then the cursor is closed before the writes below.
    ligne.Fermer();
    execution.Journal(QStringLiteral("JournalEvenements.Ajouter"), [&](Base& b) {
      return JournalEvenements::Ajouter(b, EntreeHistorique(num, maintenant, TexteHistorique(ancienne, demande.categorie, demande.utilisateur)))
          .has_value();
    });
    if (demande.changerProprietaire)
      execution.Executer(
          QStringLiteral("UPDATE Societes SET Categorie = ?, DtMAJ = ?, Proprietaire = ? WHERE Num = ?"),
          {demande.categorie, maintenant, demande.utilisateur, num});
    else
      execution.Executer(QStringLiteral("UPDATE Societes SET Categorie = ?, DtMAJ = ? WHERE Num = ?"),
                         {demande.categorie, maintenant, num});
    // A number given twice is handled twice: its second entry reads "B > B", as the first update
    // is already in place.
    deplacees << num;
  }
  if (!execution.Terminer()) {
    Logs::LogErreur(QStringLiteral("FormProspect.DeplacerSocietes"), 0, execution.Erreur());
    return std::nullopt;
  }
  for (const qint64 num : std::as_const(deplacees)) Q_EMIT Notificateur::Instance().SocieteModifiee(int(num));
  // An empty list means success with no row found, unlike nullopt, which reports a failure.
  return deplacees;
}

}  // namespace DeplacementSocietes
