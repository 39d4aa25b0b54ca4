#pragma once
// Company-and-contact records read from a captured web page or a pasted text.

#include <QString>

namespace AnalyseDesContenus {

// The records found in the text, each a line of ";"-separated fields ended by
// CR LF; "" when none. A page that describes one company gives one record of
// 16 fields: RaisonSociale, Nom, Prenom, Fonction, Adresse1, CP, Ville,
// Telephone, Fax (empty), Mobile, Email, SiteWeb, Siret, Free1 (activity), Naf,
// StatutJuridique. A listing (directory, search results, classified ads)
// gives a record of 13 fields per address block or name-and-title pair:
// RaisonSociale, Nom, Prenom, Fonction, Adresse1, CP, Ville, Telephone, Fax,
// Mobile (empty), Email, SiteWeb, Siret (empty). A captured page starts with
// its address on the first line.
QString AnalyserContenu(const QString& texte);

}  // namespace AnalyseDesContenus
