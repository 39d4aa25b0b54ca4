#include "templates/FenetresModeles.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "templates/FormGenerDoc.h"

#include <QWidget>

void EnregistrerFenetresModeles() {
  Fenetres::Enregistrer(QStringLiteral("FormNewModeles"), [] {
    QWidget* editeur = Fenetres::NouvelEcranVide(QStringLiteral("Modèles"));
    editeur->setProperty("NumSoc", QString());
    return editeur;
  });
  Fenetres::Enregistrer(QStringLiteral("FormGenerDoc"), [] { return new FormGenerDoc; });
}
