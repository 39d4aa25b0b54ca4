#pragma once
// The word-processor template merge: LierModele fills every variable of a
// loaded document for one company, one contact and one financial document,
// then removes the fields left. A name is filled once (its fields become
// text), so the order of the steps decides which value a shared name gets:
// the contact's before the company's, the user's own before the event's.

#include "templates/VariablesFinance.h"

#include <QtGlobal>

class Base;
class CibleFusion;

namespace ModelBinder {

// numSoc: the company, -1 the contact's. numContact: above 0 this contact,
// -1 the company's first, 0 none. numFinance above 0 names the financial
// document. The database is asked for only when the document holds fields
// that need it; base gives the connection (OuvrirBase by default).
void LierModele(CibleFusion& document, qint32 numSoc, qint32 numContact, qint32 numFinance,
                const FournisseurBase& base = {});

// The user's own firm and person, from the settings.
void RemplacerMesInformations(CibleFusion& document);
// The contact's variables; answers the contact's company, -1 when there is
// no such contact.
qint32 RemplacerInfosContact(CibleFusion& document, qint32 numContact, Base& base);
// The event: the action editor's when it is open, else the last planned
// event of societe (the company shown on the card when societe < 1).
void RemplacerInfosEvenement(CibleFusion& document, qint64 societe, Base& base);
// The company's variables (-1: the contact's company).
void RemplacerInfosSociete(qint32 numSoc, CibleFusion& document, qint32 numContact, Base& base);

}  // namespace ModelBinder
