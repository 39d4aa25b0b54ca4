#include "templates/FenetresModeles.h"

#include "core/Fenetres.h"
#include "templates/FormGenerDoc.h"
#include "templates/FormNewModeles.h"
#include "templates/NomsModeles.h"

void EnregistrerFenetresModeles() {
  Fenetres::Enregistrer(NomsModeles::FormNewModeles, [] { return new FormNewModeles; });
  Fenetres::Enregistrer(NomsModeles::FormGenerDoc, [] { return new FormGenerDoc; });
}
