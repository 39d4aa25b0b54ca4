/*
 * Holds helpers for placeholder screens: a bare widget with its title and one centred label, and a
 * registration that gives way to a factory already known under the same name.
 */
#include "shell/EcransProvisoires.h"

#include "core/Fenetres.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void Habiller(QWidget* ecran, const QString& titre) {
  ecran->setWindowTitle(titre);
  // Built on ecran, the layout and the label belong to it and go with it.
  auto* disposition = new QVBoxLayout(ecran);
  auto* libelle = new QLabel(titre + QStringLiteral("\n\nCet écran arrive avec une prochaine version de Brennix."), ecran);
  libelle->setAlignment(Qt::AlignCenter);
  disposition->addWidget(libelle);
  ecran->resize(Twips::VersPixels(9000), Twips::VersPixels(6000));
}

QWidget* EcranSimple(const QString& titre) {
  auto* ecran = new QWidget;
  Habiller(ecran, titre);
  return ecran;
}

void SiAbsent(const QString& nom, Fenetres::Fabrique fabrique) {
  if (!Fenetres::EstEnregistree(nom)) Fenetres::Enregistrer(nom, std::move(fabrique));
}

}  // namespace

void EnregistrerEcransProvisoires() {
}
