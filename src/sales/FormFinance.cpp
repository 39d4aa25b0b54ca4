#include "sales/FormFinance.h"

#include "core/OutilsFenetres.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

FormFinance::FormFinance(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Finance"));
  QWidget* ecran = Fenetres::NouvelEcranVide(windowTitle());
  Fenetres::NouvelleBoite(ecran, QStringLiteral("NumSoc"))->hide();
  auto* societe = new QLabel(ecran);
  societe->setObjectName(QStringLiteral("RaisonSociale"));
  auto* liste = new QTreeWidget(ecran);
  liste->setObjectName(QStringLiteral("ListeFin"));
  liste->setHeaderHidden(true);
  ecran->layout()->addWidget(societe);
  ecran->layout()->addWidget(liste);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(ecran);
  resize(ecran->size());
}
