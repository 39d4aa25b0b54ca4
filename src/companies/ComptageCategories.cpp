#include "companies/ComptageCategories.h"

#include "companies/FormProspect.h"
#include "reporting/ModImpression.h"

void ComptageCategories::NbContacts_Click(FormProspect& ecran) {
  ecran.setCursor(Qt::WaitCursor);
  ImprimerResultat(QString::fromUtf8(kTitre), QString::fromUtf8(kRequete));
  ecran.unsetCursor();
}
