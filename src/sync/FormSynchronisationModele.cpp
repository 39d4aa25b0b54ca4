/*
 * Decides what a synchronisation request amounts to and runs it, without touching a widget.
 * Synchroniser refuses an empty path or the same path twice, then calls SynchroniserBases once, or
 * twice with option turned from one direction to the other. Each pass hands FusionCopie the two
 * paths, the since-text and two callbacks, and the issue it gets back decides the message and
 * whether a second pass may follow. The window's functions may be left unset: each is tested
 * before it is called.
 */
#include "sync/FormSynchronisationModele.h"

#include "automation/ModeleCompacter.h"
#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"

#include <QFileInfo>

QString ModeleSynchronisation::FichierAutreBase() { return Chemins::FichierTemporaire(QStringLiteral("AutreBase.txt")); }

void ModeleSynchronisation::Charger(const QString& chemin) {
  baseActuelle = ModeleCompacter::FichierBase(chemin);
  const QString fichier = FichierAutreBase();
  if (!fichier.isEmpty() && QFileInfo::exists(fichier)) {
    autreBase = Fichiers::LireFichier(fichier);
  } else {
    autreBase = DossierProduit() + u'/' + kNomFichierBase;
    if (autreBase == baseActuelle) autreBase.clear();
  }
  interruptionDemandee = false;
  // On 03/03/2024 this gives "27/02/2024".
  derniereSynchro = Horloge::Aujourdhui().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
  info.clear();
  option = VersActuelle;
}

void ModeleSynchronisation::Montrer() {
  if (afficher) afficher();
}

void ModeleSynchronisation::Synchroniser() {
  if (autreBase.isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez indiquer l'emplacement de l'autre base"), 0);
    return;
  }
  if (autreBase == baseActuelle) {
    AfficherMessage(QStringLiteral("Vous ne pouvez synchroniser la base avec elle-même"), 0);
    return;
  }
  if (option != Bilaterale) {
    SynchroniserBases();
    return;
  }
  // option itself carries the direction of each pass, and Montrer moves the window's button along
  // with it. After a complete two-way run it is therefore left at VersAutre.
  option = VersActuelle;
  Montrer();
  // "Stopper" in the first pass also spares the second.
  if (!SynchroniserBases()) return;
  option = VersAutre;
  Montrer();
  SynchroniserBases();
}

bool ModeleSynchronisation::SynchroniserBases() {
  const QString fichier = FichierAutreBase();
  // Kept before the right is checked and the merge tried, so the path comes back at the next
  // opening even if this pass goes no further. The pass does not depend on the write, hence the
  // ignored result.
  if (!fichier.isEmpty()) (void)Fichiers::EcrireFichier(fichier, autreBase, 0);
  if (!Habilitation(Droit::Administration)) return true;
  const auto pointeur = [this](bool occupe) {
    if (sablier) sablier(occupe);
  };
  pointeur(true);
  // Lowered here, or a "Stopper" clicked before this pass would end it after its first company.
  interruptionDemandee = false;
  // Whatever is not VersAutre copies into the current base; Synchroniser has already replaced
  // Bilaterale by a single direction.
  const bool versActuelle = option != VersAutre;
  const QString source = versActuelle ? autreBase : baseActuelle;
  const QString destination = versActuelle ? baseActuelle : autreBase;
  FusionCopie::Suivi suivi;
  suivi.avancement = [this](const QString& texte) {
    info = texte;
    Montrer();
    if (laisserPasser) laisserPasser();
  };
  suivi.interrompre = [this] { return interruptionDemandee; };
  bilan = FusionCopie::Fusionner(source, destination, derniereSynchro, suivi);
  // The cursor is given back before a message box can open.
  pointeur(false);
  switch (bilan.issue) {
    // The last progress text stays in view after a stop, whereas the two cases below clear it.
    case FusionCopie::Issue::Interrompue:
      AfficherMessage(QStringLiteral("Traitement interrompu"), 0);
      return false;
    case FusionCopie::Issue::Refusee:
      info.clear();
      Montrer();
      AfficherMessage(bilan.message, 0);
      return false;
    case FusionCopie::Issue::Endommagee:
      info.clear();
      Montrer();
      AfficherMessage(bilan.message, 0);
      return false;
    case FusionCopie::Issue::Terminee:
      break;
  }
  info = QStringLiteral("Synchronisation terminée");
  Montrer();
  if (Fenetres::FormChargee(QString::fromLatin1(NomsSocietes::FormProspect::Nom))) {
    // Emptied before the open list is filled again, so that it does not start from files read
    // before the merge.
    Fichiers::ViderCache();
    Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  }
  return true;
}
