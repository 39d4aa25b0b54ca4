#include "import/FenetresImport.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "import/FormAssistImportSoc.h"
#include "import/FormNewWeb.h"

void EnregistrerFenetresImport() {
  Fenetres::Enregistrer(QStringLiteral("FormNewWeb"), [] { return NouvelEcranCapture(); });
  Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return NouvelAssistantCreation(); });
}
