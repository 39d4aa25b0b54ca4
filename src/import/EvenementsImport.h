#pragma once
// The history event, the follow-up event and the finance row of a record of
// an integrated text file.

#include "import/EnregistrementImport.h"

#include <optional>

namespace Reprise::EvenementsImport {

// The history event of a record that created or updated something, the
// follow-up event of its DETAIL columns, and for a finance file its row.
void Traiter(const ContexteIntegration& contexte, EnregistrementImport& enregistrement);

// A date of the file (day first, optionally with a time after its last
// blank) as the base writes it; nothing when it cannot be read.
std::optional<QString> DateDuFichier(const QString& texte);

// The text of the history event.
QString DetailHistorique(const QString& utilisateur, const QString& texte);

}  // namespace Reprise::EvenementsImport
