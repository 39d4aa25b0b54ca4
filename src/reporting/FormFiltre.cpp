#include "reporting/FormFiltre.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "reporting/NomsRapports.h"

void EnregistrerFormFiltre() {
  Fenetres::Enregistrer(NomsRapports::FormFiltre::Nom, [] { return Fenetres::NouvelEcranVide(QStringLiteral("Filtres")); });
}
