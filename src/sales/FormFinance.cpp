#include "sales/FormFinance.h"

#include "core/OutilsFenetres.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTreeWidget>

QWidget* NouvelEcranFinance() {
  QWidget* ecran = Fenetres::NouvelEcranVide(QStringLiteral("Finance"));
  Fenetres::NouvelleBoite(ecran, QStringLiteral("NumSoc"))->hide();
  auto* societe = new QLabel(ecran);
  societe->setObjectName(QStringLiteral("RaisonSociale"));
  auto* liste = new QTreeWidget(ecran);
  liste->setObjectName(QStringLiteral("ListeFin"));
  liste->setHeaderHidden(true);
  ecran->layout()->addWidget(societe);
  ecran->layout()->addWidget(liste);
  return ecran;
}
