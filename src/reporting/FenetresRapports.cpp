#include "reporting/FenetresRapports.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"

void EnregistrerFenetresRapports() {
  Fenetres::Enregistrer(QStringLiteral("FormStats"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Statistiques")); });
  Fenetres::Enregistrer(QStringLiteral("FormReporting"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Rapports")); });
}
