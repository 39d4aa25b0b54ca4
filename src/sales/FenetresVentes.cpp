#include "sales/FenetresVentes.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "sales/FormDetailFinance.h"
#include "sales/FormFinance.h"
#include "sales/NomsVentes.h"
#include "sales/FormMailing.h"

void EnregistrerFenetresVentes() {
  Fenetres::Enregistrer(QStringLiteral("FormMailing"), [] { return new FormMailing; });
  Fenetres::Enregistrer(NomsVentes::FormFinance, [] { return new FormFinance; });
  Fenetres::Enregistrer(NomsVentes::FormDetailFinance, [] { return new FormDetailFinance; });
  Fenetres::Enregistrer(QStringLiteral("FormAffaires"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Affaires")); });
}
