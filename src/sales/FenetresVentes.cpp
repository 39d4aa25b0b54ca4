/*
 * Pairs the names of five sales screens with lambdas that each build a new object of the matching
 * class when run, so registering creates no window and a name must stay beside its own class.
 */
#include "sales/FenetresVentes.h"

#include "core/Fenetres.h"
#include "sales/FormAffaireItems.h"
#include "sales/FormDetailFinance.h"
#include "sales/FormFinance.h"
#include "sales/FormMailing.h"
#include "sales/NomsVentes.h"

void EnregistrerFenetresVentes() {
  Fenetres::Enregistrer(NomsVentes::FormMailing::Nom, [] { return new FormMailing; });
  Fenetres::Enregistrer(NomsVentes::FormFinance::Nom, [] { return new FormFinance; });
  Fenetres::Enregistrer(NomsVentes::FormDetailFinance::Nom, [] { return new FormDetailFinance; });
  Fenetres::Enregistrer(NomsVentes::FormAffaires::Nom, [] { return new FormAffaires; });
  Fenetres::Enregistrer(NomsVentes::FormAffaireItems::Nom, [] { return new FormAffaireItems; });
}
