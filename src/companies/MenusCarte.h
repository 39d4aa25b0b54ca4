#pragma once
// The main window's pop-up menu that acts from the company screen on the
// category named by NodeSel: a child of the company screen named
// MenuCategorie, its entries named as the menu entries are. (The event menu
// of the follow-up is the follow-up pane's own, PanneauSuivi::Menu.)

#include <QString>

class FormProspect;
class QMenu;
class QObject;

namespace MenusCarte {

void Construire(FormProspect& ecran);
QMenu* MenuCategorie(const FormProspect& ecran);

void RenommerCategorie(FormProspect& ecran);
void SupprimerCategorie(FormProspect& ecran);
void CreerCategorie(FormProspect& ecran);
void ExporterCategorie(FormProspect& ecran);
void ExporterCategorieVCard(FormProspect& ecran);
void ImprimerCategorie(FormProspect& ecran);
void ImprimerToutesCategories(FormProspect& ecran);

// Runs a method without arguments of the object when it has one.
bool AppelerSiPresente(QObject* objet, const char* methode);

}  // namespace MenusCarte
