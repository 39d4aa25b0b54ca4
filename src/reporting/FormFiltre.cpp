#include "reporting/FormFiltre.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"

void EnregistrerFormFiltre() {
  Fenetres::Enregistrer(QStringLiteral("FormFiltre"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Filtres")); });
}
