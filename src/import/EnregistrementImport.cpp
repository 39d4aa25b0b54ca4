#include "import/EnregistrementImport.h"

#include "core/TraitementChaines.h"

#include <algorithm>

namespace Reprise {

std::optional<ContexteIntegration> PreparerIntegration(Base& base, EtatReprise& etat,
                                                       const ReglagesIntegration& reglages,
                                                       ResultatIntegration& resultat) {
  if (etat.Categorie.isEmpty() && etat.CategorieTrouvee.isEmpty()) {
    resultat.issue = IssueIntegration::CategorieManquante;
    resultat.message = kTexteCategorieManquante;
    return std::nullopt;
  }
  etat.Categorie = TraitementChaines::NormaliserTexte(etat.Categorie);

  const std::optional<ValeursColonnes> societes = ValeursColonnes::Lire(base, QStringLiteral("Societes"));
  const std::optional<ValeursColonnes> contacts = ValeursColonnes::Lire(base, QStringLiteral("Contacts"));
  if (!societes || !contacts) {
    resultat.issue = IssueIntegration::EchecBase;
    resultat.message = QStringLiteral("La base de données ne peut pas être lue : aucune ligne n'a été intégrée.");
    return std::nullopt;
  }
  ContexteIntegration contexte{.base = base, .etat = etat, .societes = *societes, .contacts = *contacts};
  contexte.colonnes = ResoudreColonnes(etat);
  contexte.derniere = std::min(etat.DerniereColonne(), kNbColonnesMax - 1);
  contexte.forceMAJ = reglages.forceMAJ;
  contexte.autoriserDoublons = reglages.autoriserDoublons;
  contexte.categorie = etat.Categorie;
  contexte.utilisateur = reglages.utilisateur;
  contexte.societeVierge =
      LigneImport::Vierge(QStringLiteral("Societes"), LignesVierges::ColonnesVierges(base, QStringLiteral("Societes"), 1));
  contexte.contactVierge =
      LigneImport::Vierge(QStringLiteral("Contacts"), LignesVierges::ColonnesVierges(base, QStringLiteral("Contacts"), 2));
  contexte.contactVierge.Definir(QStringLiteral("NumSoc"), qint64(-1));
  for (int i = 0; i <= contexte.derniere; ++i) {
    const QString& champ = contexte.Champ(i);
    if (champ.isEmpty()) continue;
    for (const QString& colonne : contexte.societeVierge.Colonnes())
      if (colonne.toUpper() == champ) contexte.colonneSociete[static_cast<size_t>(i)] = colonne;
    for (const QString& colonne : contexte.contactVierge.Colonnes())
      if (colonne.toUpper() == champ) contexte.colonneContact[static_cast<size_t>(i)] = colonne;
  }
  return contexte;
}

}  // namespace Reprise
