#include "companies/ComptageCategories.h"

#include "companies/FormProspect.h"
#include "core/OutilsFenetres.h"
#include "reporting/ModImpression.h"

void ComptageCategories::NbContacts_Click(FormProspect& ecran) {
  Fenetres::Sablier sablier(ecran);
  ImprimerResultat(QString::fromUtf8(kTitre), QString::fromUtf8(kRequete));
}
