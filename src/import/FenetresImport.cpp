#include "import/FenetresImport.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"

void EnregistrerFenetresImport() {
  Fenetres::Enregistrer(QStringLiteral("FormNewWeb"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Capture Internet")); });
}
