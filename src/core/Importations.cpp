/*
 * Passes each import request to the function that Definir last stored for it in one static
 * Importateur; without that function the request returns false or does nothing, and fin is then
 * not called.
 */
#include "core/Importations.h"

namespace Importations {

namespace {
Importateur& Courant() {
  static Importateur importateur;
  return importateur;
}
}  // namespace

void Definir(Importateur importateur) { Courant() = std::move(importateur); }

bool ImporterVCard(const QString& chemin) { return Courant().vcard && Courant().vcard(chemin); }

void RechercherSocieteInternet(const QString& recherche, FinRecherche fin) {
  if (Courant().rechercheInternet) Courant().rechercheInternet(recherche, std::move(fin));
}

void AfficherRenseignementsJuridiques(int index, const QString& titre) {
  if (Courant().renseignementsJuridiques) Courant().renseignementsJuridiques(index, titre);
}

}  // namespace Importations
