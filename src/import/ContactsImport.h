#pragma once
// The contact of a record of an integrated text file: the first contact of
// a company the record created, or a contact looked up by address and names
// and created, updated (ForceMAJ) or left alone.

#include "import/EnregistrementImport.h"
#include "import/LigneImport.h"

namespace Reprise::ContactsImport {

// The first contact of the company the record just created; false when it
// could not be written.
bool PremierContact(const ContexteIntegration& contexte, EnregistrementImport& enregistrement,
                    const LigneImport& societe);

// The contact of a record whose company was not created by it.
void Traiter(const ContexteIntegration& contexte, EnregistrementImport& enregistrement);

// The civility line kept in the remarks: the short civility and ";".
QString LigneCivilite(const QString& civilite);

}  // namespace Reprise::ContactsImport
