#pragma once
// The main window's pop-up menus that act from the company screen: the
// category menu (on the category named by NodeSel) and the event menu (on
// the follow-up node whose key NodeSel holds). Both are children of the
// company screen, named MenuCategorie and MenuEvenements, their entries
// named as the menu entries are.

#include <QString>

class FormProspect;
class QMenu;
class QObject;

namespace MenusCarte {

void Construire(FormProspect& ecran);
QMenu* MenuCategorie(const FormProspect& ecran);
QMenu* MenuEvenements(const FormProspect& ecran);

void RenommerCategorie(FormProspect& ecran);
void SupprimerCategorie(FormProspect& ecran);
void CreerCategorie(FormProspect& ecran);
void ExporterCategorie(FormProspect& ecran);
void ExporterCategorieVCard(FormProspect& ecran);
void ImprimerCategorie(FormProspect& ecran);
void ImprimerToutesCategories(FormProspect& ecran);

// The event number a follow-up key carries: the digits after its first
// character ("s12" and "E12o3" give 12), 0 when there are none.
int NumEvenement(const QString& cle);
void ModifierEvenement(FormProspect& ecran);
void SupprimerEvenementChoisi(FormProspect& ecran);
void ImprimerEvenement(FormProspect& ecran);
void MarquerEffectue(FormProspect& ecran);

// Runs a method without arguments of the object when it has one.
bool AppelerSiPresente(QObject* objet, const char* methode);

}  // namespace MenusCarte
