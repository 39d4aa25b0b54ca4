/*
 * Prints the company count per category through the shared result print-out, with an hourglass
 * shown meanwhile.
 */
#include "companies/ComptageCategories.h"

#include "companies/FormProspect.h"
#include "core/Impressions.h"
#include "core/OutilsFenetres.h"

void ComptageCategories::NbContacts_Click(FormProspect& ecran) {
  Fenetres::Sablier sablier(ecran);
  Impressions::Resultat(QString::fromUtf8(kTitre), QString::fromUtf8(kRequete));
}
