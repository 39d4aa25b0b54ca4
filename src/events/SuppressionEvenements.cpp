// The two services that change an existing event for every screen: its
// deletion, after confirmation, with its calendar copies, and its
// completion; then the open views follow.

#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "core/TraitementChaines.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "sales/NomsVentes.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"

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
  if (numEvenement == 0) {
    AfficherMessage(QStringLiteral("Cet évènement n'est pas valide, il ne peut être supprimé"), 0);
    return false;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cet évènement ?"), 1) != Reponse::Ok) return false;
  if (Fenetres::FormChargee(QStringLiteral("FormAction"))) Fenetres::Instance(QStringLiteral("FormAction"))->hide();
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1) ExporterEvtOutlook(numEvenement, true, false);
  SupprimerEvtGoogle(QString::number(numEvenement));
  bool supprime = false;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    if (Principale::Coche(QStringLiteral("ModeSynchro")) == 1)
      supprime = base->Executer(QStringLiteral("UPDATE Evenements SET Utilisateur = ?, DtMAJ = ? WHERE Num = ?"),
                                {Evenements::kSupprime, Horloge::MaintenantTexteBase(), numEvenement});
    else
      supprime = base->Executer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {numEvenement});
    if (!supprime) Logs::LogErreur(QStringLiteral("SupprimerEvenement"), base->DerniereErreur().code, base->DerniereErreur().description);
  }
  if (!supprime) {
    AfficherMessage(kEchecMiseAJour, 0);
    return false;
  }
  if (Evenements::EstTexteRecurrent(texte) && !Principale::Recurrents.isEmpty()) ChargerRecurrents(true);
  // The follow-up, the agenda panel, the calendar and the tree's marks
  // refresh themselves on the signal.
  Q_EMIT Notificateur::Instance().EvenementsModifies(numSoc);
  return true;
}

bool MarquerRealise(int numEvenement, int numSoc, const QString& date, const QString&) {
  const QString jour = date.left(10);
  const QString ligne = Traduire(QStringLiteral("Tâche exécutée le")) + u' ' + Dates::DateDuJour() + u' ' +
                        Traduire(QStringLiteral("par")) + u' ' + Principale::Utilisateur();
  const QString maintenant = Horloge::MaintenantTexteBase();
  bool ecrit = false;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    QString sql = QStringLiteral("UPDATE Evenements SET Detail = coalesce(Detail, '') || ?, DtMAJ = ?");
    QVariantList valeurs{QString(QStringLiteral("\r\n") + ligne), maintenant};
    // A completed undated task is dated at its completion.
    if (jour == Evenements::kTexteSansDate && numEvenement > 0) {
      sql += QStringLiteral(", DateEvenement = ?");
      valeurs << maintenant;
    }
    sql += QStringLiteral(" WHERE Num = ?");
    valeurs << numEvenement;
    ecrit = base->Executer(sql, valeurs);
    if (!ecrit) Logs::LogErreur(QStringLiteral("MarquerRealise"), base->DerniereErreur().code, base->DerniereErreur().description);
  }
  if (!ecrit) {
    AfficherMessage(kEchecMiseAJour, 0);
    return false;
  }
  Q_EMIT Notificateur::Instance().EvenementsModifies(numSoc);
  return true;
}
