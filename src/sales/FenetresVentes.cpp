#include "sales/FenetresVentes.h"

#include "core/AppelsProvisoires.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "sales/FormFinance.h"
#include "sales/FormMailing.h"

#include <QLineEdit>

FormAffaires::FormAffaires(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Affaires"));
  Fenetres::NouvelleBoite(this, QStringLiteral("NumSoc"))->hide();
}

void FormAffaires::InitSuiviAffaire() {
  AppelsProvisoires::Noter(QStringLiteral("FormAffaires.InitSuiviAffaire ") + BoitesEcrans::Lire(this, QStringLiteral("NumSoc")));
}

void EnregistrerFenetresVentes() {
  Fenetres::Enregistrer(QStringLiteral("FormMailing"), [] { return new FormMailing; });
  Fenetres::Enregistrer(QStringLiteral("FormFinance"), [] { return NouvelEcranFinance(); });
  Fenetres::Enregistrer(QStringLiteral("FormDetailFinance"), [] { return NouvelEditeurFinance(); });
  Fenetres::Enregistrer(QStringLiteral("FormAffaires"), [] { return new FormAffaires; });
}
