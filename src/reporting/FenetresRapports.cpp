#include "reporting/FenetresRapports.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "reporting/FormFiltre.h"
#include "reporting/FormReporting.h"

void EnregistrerFenetresRapports() {
  Fenetres::Enregistrer(QStringLiteral("FormStats"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Statistiques")); });
  Fenetres::Enregistrer(QStringLiteral("FormReporting"), [] { return new FormReporting; });
  EnregistrerFormFiltre();
}
