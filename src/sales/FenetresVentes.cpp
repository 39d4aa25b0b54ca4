#include "sales/FenetresVentes.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "sales/FormMailing.h"

void EnregistrerFenetresVentes() {
  Fenetres::Enregistrer(QStringLiteral("FormMailing"), [] { return new FormMailing; });
  Fenetres::Enregistrer(QStringLiteral("FormFinance"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Finance")); });
  Fenetres::Enregistrer(QStringLiteral("FormAffaires"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Affaires")); });
}
