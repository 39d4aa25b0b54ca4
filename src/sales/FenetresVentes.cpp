#include "sales/FenetresVentes.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "sales/FormFinance.h"
#include "sales/FormMailing.h"

void EnregistrerFenetresVentes() {
  Fenetres::Enregistrer(QStringLiteral("FormMailing"), [] { return new FormMailing; });
  Fenetres::Enregistrer(QStringLiteral("FormFinance"), [] { return NouvelEcranFinance(); });
  Fenetres::Enregistrer(QStringLiteral("FormDetailFinance"), [] { return NouvelEditeurFinance(); });
  Fenetres::Enregistrer(QStringLiteral("FormAffaires"), [] { return Fenetres::NouvelEcranVide(QStringLiteral("Affaires")); });
}
