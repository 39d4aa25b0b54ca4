#include "sales/FenetresVentes.h"

#include "core/AppelsProvisoires.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "sales/FormDetailFinance.h"
#include "sales/FormFinance.h"
#include "sales/FormMailing.h"
#include "sales/NomsVentes.h"

#include <QLineEdit>

FormAffaires::FormAffaires(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Affaires"));
  Fenetres::NouvelleBoite(this, QStringLiteral("NumSoc"))->hide();
}

void FormAffaires::InitSuiviAffaire() {
  AppelsProvisoires::Noter(QStringLiteral("FormAffaires.InitSuiviAffaire ") + BoitesEcrans::Lire(this, QStringLiteral("NumSoc")));
}

void EnregistrerFenetresVentes() {
  Fenetres::Enregistrer(NomsVentes::FormMailing::Nom, [] { return new FormMailing; });
  Fenetres::Enregistrer(NomsVentes::FormFinance::Nom, [] { return new FormFinance; });
  Fenetres::Enregistrer(NomsVentes::FormDetailFinance::Nom, [] { return new FormDetailFinance; });
  Fenetres::Enregistrer(NomsVentes::FormAffaires::Nom, [] { return new FormAffaires; });
}
