/*
 * Registers under their names the functions that build the three import screens, and gives
 * core/Importations the vCard import and the two internet lookups. The lambdas build nothing here:
 * a screen comes into being when its lambda is called.
 */
#include "import/FenetresImport.h"

#include "core/Fenetres.h"
#include "core/Importations.h"
#include "core/OutilsFenetres.h"
#include "import/FormAssistImportSoc.h"
#include "import/FormNewWeb.h"
#include "import/FormRepriseCSV.h"
#include "import/ImportVCard.h"
#include "import/NomsImport.h"
#include "import/RechercheInternet.h"

void EnregistrerFenetresImport() {
  Fenetres::Enregistrer(NomsImport::FormNewWeb::Nom, [] { return NouvelEcranCapture(); });
  Fenetres::Enregistrer(NomsImport::FormAssistImportSoc::Nom, [] { return NouvelAssistantCreation(); });
  Fenetres::Enregistrer(NomsImport::FormRepriseCSV::Nom, [] { return NouvelEcranReprise(); });
  Importations::Definir({.vcard = ImporterVCard,
                         .rechercheInternet = RechercherSocieteInternet,
                         .renseignementsJuridiques = AfficherRenseignementsJuridiques});
}
