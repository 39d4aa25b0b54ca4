#include "companies/CommandesListe.h"

#include "companies/FormProspect.h"

namespace CommandesListe {

void MenuCatItem_Click(FormProspect&, int) {}
void MenuNewCat_Click(FormProspect&) {}
void MenuFusionner_Click(FormProspect&) {}
void MenuSupprimer_Click(FormProspect&) {}
void MenuProspectMail_Click(FormProspect&) {}
void MenuProspectTel_Click(FormProspect&) {}
void MenuContactCourrier_Click(FormProspect&) {}
void ImageListeDeroulante_Click(FormProspect&, int) {}

}  // namespace CommandesListe
