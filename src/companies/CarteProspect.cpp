// The card of the company screen: the company's boxes, its contact cards and
// the card's commands.

#include "companies/FormProspect.h"

void FormProspect::AfficherItem(int num) { DefinirNum(num > 0 ? QString::number(num) : QString()); }
void FormProspect::EnregistrerCarte() { m_carteModifiee = false; }
void FormProspect::AfficherCartesContact(int) {}
void FormProspect::NouveauProspect_Click() {}
void FormProspect::MenuModifier_Click() {}
void FormProspect::MenuImprimerProspect_Click() {}
void FormProspect::FermerBoutons() {}
