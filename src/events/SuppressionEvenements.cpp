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

const QString kProspect = NomsSocietes::FormProspect::Nom;
const QString kAgenda = NomsAgenda::FormListeActions::Nom;
const QString kEchecMiseAJour = QStringLiteral("Problème lors de la mise à jour.");

// The number of the company on the company screen, 0 when none is shown or
// the screen is closed.
int NumSocieteAffichee() { return int(Contexte::Societe().Num()); }

// The company screen's follow-up follows when it shows the event's company,
// or any company when the caller did not know which one (0).
void RafraichirSuivi(int numSoc) {
  const int affichee = NumSocieteAffichee();
  if (affichee > 0 && (numSoc == 0 || numSoc == affichee)) Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::InitSuivi);
}

// The agenda panel: the event's day when the caller gave a date, else all.
void RafraichirAgenda(const QString& jour) {
  if (!Fenetres::FormChargee(kAgenda)) return;
  if (TraitementChaines::EstUneDate(jour)) {
    if (const std::optional<QDateTime> date = Dates::LireDate(jour)) {
      Fenetres::Appeler(kAgenda, NomsAgenda::FormListeActions::ActualiserJour, date->date());
      return;
    }
  }
  Fenetres::Appeler(kAgenda, NomsAgenda::FormListeActions::ActualiserTout);
}

// Whether the company screen's follow-up still shows an open planned item.
bool SuiviAUnePlanifiee() {
  QWidget* ecran = Fenetres::Instance(kProspect);
  QTreeWidget* suivi = ecran ? ecran->findChild<QTreeWidget*>(QStringLiteral("ListeSuivi")) : nullptr;
  if (!suivi) return false;
  for (QTreeWidgetItemIterator it(suivi); *it; ++it)
    if (Arbres::EstGras(**it)) return true;
  return false;
}

// The company has no open planned item left: plain symbols in the company
// tree, its group's too when no other company of it still has one.
void OterSymboles(int numSoc, bool groupeAussi) {
  if (NumSocieteAffichee() != numSoc || numSoc <= 0 || SuiviAUnePlanifiee()) return;
  Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::SupprAlerte, numSoc);
  QTreeWidget* arbre = Evenements::ArbreDesSocietes();
  if (!arbre) return;
  QTreeWidgetItem* noeud = Arbres::NoeudDeCle(*arbre, u's' + QString::number(numSoc));
  if (!noeud) return;
  Arbres::DefinirImage(*arbre, *noeud, 2);
  QTreeWidgetItem* groupe = noeud->parent();
  if (!groupeAussi || !groupe) return;
  const QString cleGroupe = Arbres::Cle(*groupe);
  for (QTreeWidgetItemIterator it(arbre); *it; ++it) {
    const int image = Arbres::Image(**it);
    if ((image == 5 || image == 10) && (*it)->parent() && Arbres::Cle(*(*it)->parent()) == cleGroupe) return;
  }
  if (Arbres::Image(*groupe) == 7) Arbres::DefinirImage(*arbre, *groupe, 6);
}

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
  if (Fenetres::FormChargee(NomsAgenda::FormAction::Nom)) Fenetres::Instance(NomsAgenda::FormAction::Nom)->hide();
  const QString jour = date.left(10);
  // The writer deletes the calendar copies with the row.
  bool supprime = false;
  if (const std::shared_ptr<Base> base = OuvrirBase()) supprime = JournalEvenements::Supprimer(*base, qint64(numEvenement));
  if (!supprime) {
    AfficherMessage(kEchecMiseAJour, 0);
    return false;
  }
  RafraichirSuivi(numSoc);
  if (Evenements::EstTexteRecurrent(texte) && !Principale::Recurrents.isEmpty()) ChargerRecurrents(true);
  RafraichirAgenda(jour);
  if (Fenetres::FormChargee(NomsAgenda::FormNewCal::Nom)) Fenetres::Appeler(NomsAgenda::FormNewCal::Nom, NomsAgenda::FormNewCal::MajEvt, numEvenement);
  OterSymboles(numSoc, true);
  return true;
}

bool MarquerRealise(int numEvenement, int numSoc, const QString& date, const QString&) {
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
  RafraichirSuivi(numSoc);
  RafraichirAgenda(jour);
  OterSymboles(numSoc, false);
  return true;
}
