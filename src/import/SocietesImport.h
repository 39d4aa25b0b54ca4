#pragma once
// The company of a record of an integrated text file: looked up by its key
// and postcode, created, left alone or updated (ForceMAJ), and the company
// a contact needs when the record has none.

#include "import/EnregistrementImport.h"
#include "import/LigneImport.h"

#include <optional>

namespace Reprise::SocietesImport {

// The first company whose name equals the key (case ignored) and whose CP
// equals the postcode, its normalised cell, or is empty (a null CP never
// matches); -1 when none, nothing when the look-up fails.
std::optional<qint64> Chercher(Base& base, const QString& cle, const QString& cp, const QString& cpNormalise);

// The look-up, then the creation or the found company's handling when the
// record's company cell is mapped and not empty.
void Traiter(const ContexteIntegration& contexte, EnregistrementImport& enregistrement);

// A new company for a contact of a record without one: the columns of the
// record, the category, the key; no contact composition.
void CreerPourContact(const ContexteIntegration& contexte, EnregistrementImport& enregistrement);

// The closing rules of every write of a company.
void Cloturer(const ContexteIntegration& contexte, LigneImport& societe);

}  // namespace Reprise::SocietesImport
