/*
 * Connects the company tree to the program-wide register look-up: one function starts a search,
 * the other asks for a result's page and has its legal text written into the creation assistant.
 * Both return at once, before the page comes.
 */
#include "import/RechercheInternet.h"

#include "core/Fenetres.h"
#include "import/NomsImport.h"
#include "import/RechercheRegistre.h"

namespace {

// The left edge of the manual-entry panel, in twips.
constexpr int kGaucheSaisieTwips = 560;
constexpr int kSourceSaisieSimplifiee = 1;
constexpr int kCadreSaisie = 3;

void RemettreALAssistant(const QString& texte) {
  const QString assistant = QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom);
  // The page may come well after the click, so the assistant is checked at this moment; without it
  // the text is dropped.
  if (!Fenetres::AuPremierPlan(assistant)) return;
  Fenetres::Appeler(assistant, NomsImport::FormAssistImportSoc::PreparerSource, kSourceSaisieSimplifiee, kCadreSaisie,
                    kGaucheSaisieTwips);
  Fenetres::Appeler(assistant, NomsImport::FormAssistImportSoc::PrendreTexte, texte);
}

}  // namespace

void RechercherSocieteInternet(const QString& recherche, Importations::FinRecherche fin) {
  RechercheRegistre::Commune().Rechercher(recherche, std::move(fin));
}

void AfficherRenseignementsJuridiques(int index, const QString& titre) {
  RechercheRegistre::Commune().Renseigner(index, titre, RemettreALAssistant);
}
