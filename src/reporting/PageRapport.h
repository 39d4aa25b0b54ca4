#pragma once
// The result page of a report run by the report screen: TempQuorvel.html of
// the private temporary folder, the rows of the runner under their column
// names, each company name a link "#" + the name percent-encoded, and the
// notice of a cut result under the table.

#include <QString>

struct ResultatRequete;

namespace PageRapport {

inline constexpr char kFichier[] = "TempQuorvel.html";

// The page's path, whether written or not.
QString Chemin();
// Writes the page; its path, empty when it could not be written.
QString Ecrire(const QString& titre, const ResultatRequete& resultat);

// The link of a company cell and back.
QString LienSociete(const QString& raisonSociale);
QString SocieteDuLien(const QString& lien);

}  // namespace PageRapport
