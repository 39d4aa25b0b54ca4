/*
 * Carries out the move, merge and delete commands of the company list. Each handler settles which
 * companies it acts on, asks the user where needed, then hands the database work to the module for
 * that job and stops with a message if it reports failure. Only after a success does the screen
 * follow: moves run the general refresh and unfold the group, while a merge or a definitive
 * deletion goes through the screen's AfficherItem. Scope and answers are checked before the
 * hourglass goes up, so a command given up early changes nothing.
 */
#include "companies/CommandesListe.h"

#include "agenda/NomsAgenda.h"
#include "core/Droits.h"
#include "core/DeclenchementProcessus.h"
#include "companies/DeplacementSocietes.h"
#include "companies/ExecutionCommande.h"
#include "companies/FormProspect.h"
#include "companies/FusionSocietes.h"
#include "companies/MenusListe.h"
#include "companies/ReglesListe.h"
#include "companies/SuppressionSocietes.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Rafraichissement.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "shell/NomsShell.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidgetItem>

namespace CommandesListe {

namespace {

const QString kEchecDeplacement =
    QStringLiteral("Problème lors du changement de catégorie : aucune société n'a été modifiée.");
const QString kEchecFusion = QStringLiteral("Problème lors de la fusion des deux sociétés");
const QString kEchecSuppression =
    QStringLiteral("Problème lors de la suppression : aucune société n'a été modifiée.");

// False means the tree has no node under that key, which the new-category command takes as its cue
// to reset the tree.
bool Deplier(FormProspect& ecran, const QString& cle) {
  QTreeWidgetItem* noeud = ecran.Arbre().Noeud(cle);
  if (!noeud) return false;
  noeud->setExpanded(true);
  return true;
}

// The reset of the tree: no search, no filter, the full category tree.
void ReinitialiserArbre(FormProspect& ecran) { ecran.Menus().ImageMenuListe_Click(7); }

// Callers must tell the two empty outcomes apart: no value is a failure and gets a message, while
// an empty list is a success in which no company moved.
std::optional<QList<qint64>> Deplacer(const Portee& portee, const QString& categorie, bool changerProprietaire) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return std::nullopt;
  return DeplacementSocietes::Deplacer(
      *base, {portee.numeros, categorie, changerProprietaire, Principale::Utilisateur(), Horloge::Maintenant()});
}

void Noter(const QString& texte) { Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, texte); }

}  // namespace

// ---------------------------------------------------------------- shared

Portee PorteeCommande(const FormProspect& ecran) {
  // A selection of blanks alone counts as none. The flag tells where the numbers came from, not
  // how many there are: one selected company still gives multiple = true, hence the plural
  // question on deletion and no process after a move. The list can be empty either way, so callers
  // test it.
  if (!ecran.SelectionMultiple().trimmed().isEmpty()) return {true, Numeros(ecran.SelectionMultiple())};
  return {false, Numeros(ecran.Num())};
}


// ---------------------------------------------------------------- moving

void MenuCatItem_Click(FormProspect& ecran, int index) {
  const QList<QAction*> items = ecran.MenuCatItem()->actions();
  if (index < 0 || index >= items.size()) return;
  const QString categorie = items.at(index)->text();
  const Portee portee = PorteeCommande(ecran);
  if (portee.numeros.isEmpty()) return;
  Fenetres::Sablier sablier(ecran);
  // Only a move to the private contacts asks for the owner to change too.
  const auto deplacees = Deplacer(portee, categorie, categorie == ReglesListe::kContactsPrives);
  if (!deplacees) {
    // The hourglass is lifted first because the message box waits for the user.
    sablier.Lever();
    AfficherMessage(kEchecDeplacement, 0);
    return;
  }
  // The card and the tree follow the move before the process reads the card
  // and the new group is unfolded.
  Rafraichissement::Executer();
  // The process takes a single company, so a move made from the multi-selection starts none, even
  // when it holds just one.
  if (!portee.multiple && !deplacees->isEmpty())
    DeclencherProcessus(Declencheur::ChangementCategorie, {deplacees->first()});
  // The menu text is put in capitals to match the tree's keys. A group that is not there is simply
  // not unfolded.
  if (ecran.ModeListe() == ReglesListe::ParCategorie) Deplier(ecran, categorie.toUpper());
}

void MenuNewCat_Click(FormProspect& ecran) {
  const QString reponse =
      DemanderSaisie(QStringLiteral("Nom de la nouvelle catégorie"), QString(), ecran.Categorie()->text());
  if (reponse.isEmpty()) return;
  // The normalised name is what gets stored, looked up in the tree and listed; an answer that
  // normalises to nothing ends the command before any move.
  const QString categorie = TraitementChaines::NormaliserTexte(reponse);
  if (categorie.isEmpty()) return;
  const Portee portee = PorteeCommande(ecran);
  if (portee.numeros.isEmpty()) return;
  Fenetres::Sablier sablier(ecran);
  if (!Deplacer(portee, categorie, false)) {
    sablier.Lever();
    AfficherMessage(kEchecDeplacement, 0);
    return;
  }
  Rafraichissement::Executer();
  // Outside the category grouping the tree is left alone. Within it, a search or filter can keep
  // the new group out, and the reset brings the full tree back.
  if (ecran.ModeListe() == ReglesListe::ParCategorie && !Deplier(ecran, categorie)) ReinitialiserArbre(ecran);
  QListWidget* liste = ecran.ListeCategories();
  // The refresh may already have listed the category, so it is added only when absent.
  if (liste->findItems(categorie, Qt::MatchExactly).isEmpty()) liste->addItem(categorie);
}

// ---------------------------------------------------------------- merging

void MenuFusionner_Click(FormProspect& ecran) {
  // Filled by one of two routes, the two selected companies or the card's company and a typed
  // name; every path that reaches the merge below has set it.
  std::optional<FusionSocietes::Couple> couple;
  if (!ecran.SelectionMultiple().trimmed().isEmpty()) {
    const QList<qint64> numeros = Numeros(ecran.SelectionMultiple());
    if (numeros.size() != 2) {
      AfficherMessage(QStringLiteral("Veuillez sélectionner uniquement deux sociétés"), 0);
      return;
    }
    if (AfficherMessage(QStringLiteral("Cette opération fusionnera les éléments de ces deux sociétés sur la base de "
                                       "la plus ancienne. Confirmez-vous ?"),
                        1) != Reponse::Ok)
      return;
    const std::shared_ptr<Base> base = OuvrirBase();
    if (base) couple = FusionSocietes::CoupleSelection(*base, numeros.at(0), numeros.at(1));
    if (!couple) {
      AfficherMessage(kEchecFusion, 0);
      return;
    }
  } else {
    const QList<qint64> carte = Numeros(ecran.Num());
    if (carte.isEmpty()) return;
    const QString nom = DemanderSaisie(QStringLiteral("Nom de la société"), QStringLiteral("Brennix"));
    if (nom.isEmpty()) return;
    const std::shared_ptr<Base> base = OuvrirBase();
    if (!base) {
      AfficherMessage(kEchecFusion, 0);
      return;
    }
    const std::optional<qint64> survivante = FusionSocietes::SurvivanteParNom(*base, nom, carte.first());
    // Three outcomes: no value ends the command quietly, 0 means the name leads back to the card's
    // own company, and anything else is the survivor's number.
    if (!survivante) return;
    if (*survivante == 0) {
      AfficherMessage(QStringLiteral("Une société ne peut pas être fusionnée avec elle-même : veuillez saisir le nom "
                                     "d'une autre société"),
                      0);
      return;
    }
    // The card's company is the one absorbed: with 12 on the card and a name that resolves to 40,
    // the pair is {40, 12} and 40 remains.
    couple = FusionSocietes::Couple{*survivante, carte.first()};
  }
  Fenetres::Sablier sablier(ecran);
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base || !FusionSocietes::Fusionner(*base, *couple, Principale::Coche(QStringLiteral("ModeSynchro")) == 1,
                                          Horloge::Maintenant())) {
    sablier.Lever();
    AfficherMessage(kEchecFusion, 0);
    return;
  }
  // Attachments are copied only once the database merge has succeeded, so a failed merge leaves
  // the files untouched.
  FusionSocietes::CopierPiecesJointes(Principale::Chemin, *couple);
  // The tree, cleared of its search, and the card follow the merge.
  ecran.Recherche()->clear();
  ecran.AfficherItem(int(couple->survivante));
}

// ---------------------------------------------------------------- deleting

void MenuSupprimer_Click(FormProspect& ecran) {
  using namespace SuppressionSocietes;
  if (!DroitAccorde(Droit::SuppressionContacts)) return;
  const Portee portee = PorteeCommande(ecran);
  if (portee.numeros.isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Read before the question, which needs the names and categories; the same records then go to
  // the deletion.
  const std::optional<QList<Societe>> societes = Lire(*base, portee.numeros);
  if (!societes) {
    AfficherMessage(kEchecSuppression, 0);
    return;
  }
  // Also guards the first() used in the single-company question.
  if (societes->isEmpty()) return;

  bool definitive = false;
  // One company due for definitive deletion is enough to word the whole question that way.
  for (const Societe& societe : *societes) definitive = definitive || EstDefinitive(societe.categorie);
  QString question;
  if (portee.multiple)
    question = definitive ? QStringLiteral("Confirmez-vous la suppression définitive de ces sociétés ?")
                          : QStringLiteral("Confirmez-vous la suppression de ces sociétés ?");
  else
    question = (definitive ? QStringLiteral("Confirmez-vous la suppression définitive de ")
                           : QStringLiteral("Confirmez-vous la suppression de ")) +
               societes->first().raisonSociale + QStringLiteral(" ?");
  if (AfficherMessage(question, 1) != Reponse::Ok) return;

  Fenetres::Sablier sablier(ecran);
  const std::optional<Resultat> resultat =
      Supprimer(*base, {*societes, portee.multiple, Principale::Coche(QStringLiteral("ModeSynchro")) == 1,
                        Principale::Utilisateur(), Horloge::Maintenant()});
  if (!resultat) {
    sablier.Lever();
    AfficherMessage(kEchecSuppression, 0);
    return;
  }

  if (portee.multiple) {
    const QString multiple = QStringLiteral("Suppression multiple (%1)").arg(resultat->traitees.size() - 1);
    const bool corbeille = resultat->Contient(Sort::Corbeille);
    // The summary is written at most once: ahead of the trash lines if any company went there,
    // otherwise after the loop for a definitive deletion. With 5 sent to the trash and 9 deleted,
    // the journal gets the summary and a line for 5, while both are noted at the bottom of the
    // screen.
    if (corbeille) Logs::EcrireJournal(multiple);
    for (const auto& [societe, sort] : resultat->traitees) {
      if (sort == Sort::Corbeille)
        Logs::EcrireJournal(QStringLiteral("Déplacement en corbeille ") + QString::number(societe.num));
      Noter(QStringLiteral("Suppression ") + QString::number(societe.num));
    }
    if (resultat->definitive && !corbeille) Logs::EcrireJournal(multiple);
  } else {
    for (const auto& [societe, sort] : resultat->traitees)
      Logs::EcrireJournal((sort == Sort::Corbeille ? QStringLiteral("Déplacement en corbeille ")
                                                   : QStringLiteral("Suppression définitive ")) +
                          societe.raisonSociale);
  }
  // A move to the trash alone skips the log file, the unloading of the agenda form and the change
  // of card.
  if (resultat->definitive) Fichiers::EcrireFichier(FichierLog(Principale::Chemin), resultat->texteLog, 1);

  if (resultat->definitive) Fenetres::Decharger(NomsAgenda::FormNewCal::Nom);
  if (resultat->definitive) ecran.AfficherItem(-1);
}

}  // namespace CommandesListe
