#pragma once
// The result page of a report run by the report screen: the result table
// page of the print layer (PageResultat: company links, totals, chart,
// footer) written to TempQuorvel.html from the runner's rows, with the
// notice of a cut result under it.

#include <QString>

struct ResultatRequete;

namespace PageRapport {

// The page's path, whether written or not.
QString Chemin();
// Writes the page; its path, empty when it could not be written (the user
// is told).
QString Ecrire(const QString& titre, const ResultatRequete& resultat);
// The page of those rows as the file would hold it.
QByteArray Contenu(const QString& titre, const ResultatRequete& resultat);

}  // namespace PageRapport
