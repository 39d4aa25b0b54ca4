#pragma once
// The commands of the company list that act on the multi-selection, or on
// the company shown on the card when there is none: moving, merging,
// deleting and contacting companies, and the pictures of the company screen.

class FormProspect;

namespace CommandesListe {

void MenuCatItem_Click(FormProspect& ecran, int index);
void MenuNewCat_Click(FormProspect& ecran);
void MenuFusionner_Click(FormProspect& ecran);
void MenuSupprimer_Click(FormProspect& ecran);
void MenuProspectMail_Click(FormProspect& ecran);
void MenuProspectTel_Click(FormProspect& ecran);
void MenuContactCourrier_Click(FormProspect& ecran);
void ImageListeDeroulante_Click(FormProspect& ecran, int index);

}  // namespace CommandesListe
