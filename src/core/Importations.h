#pragma once
// What folders below the imports ask of them. The import folder installs it
// when it registers its screens; until then nothing is imported and every
// call answers so.

#include <QString>
#include <functional>

namespace Importations {

struct Importateur {
  // Creates the companies and contacts of a vCard file; false when it could not.
  std::function<bool(const QString& chemin)> vcard;
  // Searches the public company register for the company screen's search text.
  std::function<void(const QString& recherche)> rechercheInternet;
  // Shows the legal details of a result of the last search.
  std::function<void(int index, const QString& titre)> renseignementsJuridiques;
};

void Definir(Importateur importateur);

bool ImporterVCard(const QString& chemin);
void RechercherSocieteInternet(const QString& recherche);
void AfficherRenseignementsJuridiques(int index, const QString& titre);

}  // namespace Importations
