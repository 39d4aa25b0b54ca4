// The two services that change an existing event for every screen: its
// deletion, after confirmation, with its calendar copies, and its
// completion; then the open views follow.

#include "core/Droits.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "core/TraitementChaines.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "sales/NomsVentes.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QString kEchecMiseAJour = QStringLiteral("Problème lors de la mise à jour.");

}  // namespace

namespace Evenements {

bool EstTexteRecurrent(const QString& texte) {
  const QString cle = u' ' + TraitementChaines::NormaliserTexte(texte) + u' ';
  return cle.contains(QStringLiteral(" TOUS LES ")) || cle.contains(QStringLiteral(" TOUT LES ")) ||
         cle.contains(QStringLiteral(" CHAQUE "));
}

}  // namespace Evenements

bool SupprimerEvenement(int numEvenement, int numSoc, const QString& date, const QString& texte) {
  if (!DroitAccorde(Droit::SuppressionEvenements)) return false;
  if (numEvenement == 0) {
    AfficherMessage(QStringLiteral("Cet évènement n'est pas valide, il ne peut être supprimé"), 0);
    return false;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cet évènement ?"), 1) != Reponse::Ok) return false;
  if (Fenetres::FormChargee(NomsAgenda::FormAction::Nom)) Fenetres::Instance(NomsAgenda::FormAction::Nom)->hide();
  // The writer deletes the calendar copies with the row.
  bool supprime = false;
  if (const std::shared_ptr<Base> base = OuvrirBase()) supprime = JournalEvenements::Supprimer(*base, qint64(numEvenement));
  if (!supprime) {
    AfficherMessage(kEchecMiseAJour, 0);
    return false;
  }
  if (Evenements::EstTexteRecurrent(texte) && !Principale::Recurrents.isEmpty()) ChargerRecurrents(true);
  // The follow-up, the agenda panel, the calendar and the tree's marks
  // refresh themselves on the writer's signal.
  return true;
}

bool MarquerRealise(int numEvenement, int numSoc, const QString& date, const QString&) {
  // Marking done updates the event: the right to create and update events,
  // asked here whatever screen or menu marks it.
  if (!DroitAccorde(Droit::CreationEvenements)) return false;
  const QString jour = date.left(10);
  const QString ligne = Traduire(QStringLiteral("Tâche exécutée le")) + u' ' + Dates::DateDuJour() + u' ' +
                        Traduire(QStringLiteral("par")) + u' ' + Principale::Utilisateur();
  const QString maintenant = Horloge::MaintenantTexteBase();
  bool ecrit = false;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    Transaction transaction(*base);
    ecrit = transaction.EstOuverte() && JournalEvenements::AjouterLigne(*base, numEvenement, ligne);
    // A completed undated task is dated at its completion.
    if (ecrit && jour == Evenements::kTexteSansDate && numEvenement > 0) {
      JournalEvenements::Modification datee;
      datee.dateEvenement = maintenant;
      ecrit = JournalEvenements::Modifier(*base, numEvenement, datee);
    }
    ecrit = ecrit && transaction.Valider();
  }
  if (!ecrit) {
    AfficherMessage(kEchecMiseAJour, 0);
    return false;
  }
  return true;
}
