#include "import/RechercheInternet.h"

#include "core/Fenetres.h"
#include "import/NomsImport.h"

void RechercherSocieteInternet(const QString&) { Fenetres::AuPremierPlan(NomsImport::FormAssistImportSoc::Nom); }

void AfficherRenseignementsJuridiques(int, const QString&) {
  Fenetres::AuPremierPlan(NomsImport::FormAssistImportSoc::Nom);
}
