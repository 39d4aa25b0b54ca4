/*
 * Moves events, and for Portee::Tout companies too, from one user name to another, and supplies
 * the texts that go with the change. Reaffecter runs Verifier itself, collects the event numbers,
 * hands them to JournalEvenements, then updates the companies, all inside one transaction. Valider
 * comes last, so a failure on the way returns its text with the transaction not validated.
 */
#include "settings/ReaffecterActions.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Traduction.h"

namespace ReaffecterActions {

QString Verifier(const QString& ancien, const QString& nouveau) {
  if (ancien.isEmpty() || nouveau.isEmpty() || ancien == nouveau) return kNomsRequis;
  return QString();
}

QString Question(Portee portee, const QString& ancien, const QString& nouveau) {
  const QString premiere =
      portee == Portee::Tout
          ? QStringLiteral("Confirmez-vous l'affecation de tous les évènements et élements déjà créés à l'ancien nom "
                           "sous ce nouveau nom ? ")
          : QStringLiteral("Confirmez-vous l'affecation de toutes les actions futures de l'ancien nom vers le nouveau "
                           "nom ? ");
  // The translation trims its text: the blank after each caption is put back.
  return Traduire(premiere) + QStringLiteral(" \r\n") + Traduire(QStringLiteral("Ancien nom :")) + u' ' + ancien +
         QStringLiteral("\r\n") + Traduire(QStringLiteral("Nouveau nom :")) + u' ' + nouveau;
}

QString LigneJournal(Portee portee) {
  return portee == Portee::Tout ? QStringLiteral("Changement nom utilisateur (actions réaffectées)")
                                : QStringLiteral("Changement nom utilisateur (actions futures réaffectées)");
}

QString Reaffecter(Base& base, Portee portee, const QString& ancien, const QString& nouveau) {
  const QString refus = Verifier(ancien, nouveau);
  if (!refus.isEmpty()) return refus;
  // A single instant serves the future test and the DtMAJ stamps, so events and companies of one
  // run carry the same time.
  const QString maintenant = Horloge::MaintenantTexteBase();
  // A future action: due now or later, or a planned action (its date not
  // before its creation) not yet marked done.
  const QString sql =
      portee == Portee::Tout
          ? QStringLiteral("SELECT Num FROM Evenements WHERE Utilisateur = ?")
          : QStringLiteral("SELECT Num FROM Evenements WHERE Utilisateur = ? AND (DateEvenement >= ? OR "
                           "(DateEvenement >= DateCreationEvt AND IFNULL(Detail, '') NOT LIKE ?))");
  // The values follow the order of the question marks in the query chosen above; the two must
  // change together.
  const QVariantList parametres = portee == Portee::Tout
                                      ? QVariantList{ancien}
                                      : QVariantList{ancien, maintenant, QStringLiteral("%Tâche exécutée le%")};
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return TexteEchecEcriture(base.DerniereErreur());
  QList<qint64> nums;
  {
    // The inner block ends the recordset's life before the first write, once all the numbers are
    // in memory.
    Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
    if (!lignes.EstOuvert()) return TexteEchecEcriture(lignes.Erreur());
    for (; !lignes.EstFin(); lignes.Suivant()) nums.append(lignes.Entier(0));
  }
  JournalEvenements::Modification modification;
  modification.utilisateur = nouveau;
  modification.dtMAJ = maintenant;
  // Having no event to move is not a failure: companies may still have to change owner.
  if (!nums.isEmpty() && !JournalEvenements::Modifier(base, nums, modification))
    return TexteEchecEcriture(base.DerniereErreur());
  if (portee == Portee::Tout &&
      !base.Executer(QStringLiteral("UPDATE Societes SET Proprietaire = ?, DtMAJ = ? WHERE Proprietaire = ?"),
                     {nouveau, maintenant, ancien}))
    return TexteEchecEcriture(base.DerniereErreur());
  if (!transaction.Valider()) return TexteEchecEcriture(base.DerniereErreur());
  return QString();
}

}  // namespace ReaffecterActions
