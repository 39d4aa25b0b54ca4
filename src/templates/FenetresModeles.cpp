#include "templates/FenetresModeles.h"

#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/ServicesDossiers.h"
#include "templates/FormGenerDoc.h"
#include "templates/FusionTexte.h"
#include "templates/FormNewModeles.h"
#include "templates/NomsModeles.h"

void EnregistrerFenetresModeles() {
  Fenetres::Enregistrer(NomsModeles::FormNewModeles::Nom, [] { return new FormNewModeles; });
  Fenetres::Enregistrer(NomsModeles::FormGenerDoc::Nom, [] { return new FormGenerDoc; });
  DefinirFusionChamps([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Brut);
  });
  // The merge the financial documents screen renders HTML templates with.
  FusionDocuments::DefinirFusionHtml([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Html);
  });
}
