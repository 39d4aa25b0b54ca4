#include "reporting/FenetresRapports.h"

#include "core/Fenetres.h"
#include "core/Impressions.h"
#include "core/OutilsFenetres.h"
#include "reporting/FormFiltre.h"
#include "reporting/FormStats.h"
#include "reporting/FormReporting.h"
#include "reporting/ImprimerActions.h"
#include "reporting/ModImpression.h"
#include "reporting/NomsRapports.h"

void EnregistrerFenetresRapports() {
  Fenetres::Enregistrer(NomsRapports::FormStats::Nom, [] { return new FormStats; });
  Fenetres::Enregistrer(NomsRapports::FormReporting::Nom, [] { return new FormReporting; });
  EnregistrerFormFiltre();
  Impressions::Definir({.resultat = [](const QString& titre, const QString& requete,
                                       const QVariantList& parametres) { return ImprimerResultat(titre, requete, parametres); },
                        .listeSocietes = ImprimerListeSocietes,
                        .dossierSociete = ImprimerDossierSociete,
                        .evenement = ImprimerEvt,
                        .actions = ImprimerActions});
}
