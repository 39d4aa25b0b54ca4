#pragma once
// The statements that fill the company tree: the group counts of a
// grouping, its companies (or contacts) in display order, and the companies
// of a search. Values from outside go in as parameters; the user's filter is
// SQL of the user's own and goes in as written, between parentheses.

#include <QString>
#include <QVariantList>

struct Requete {
  QString sql;
  QVariantList parametres;
};

namespace RequetesListe {

// What a rebuild needs to write its statements. colonne is the Societes
// column of the column grouping, checked and quoted by the caller.
struct Contexte {
  int mode = 1;
  QString colonne;
  QString conditionFiltre;
  // Raw values of the heavy groups, left out of the companies; a null
  // QVariant stands for the rows without a value.
  QVariantList valeursLourdes;
};

// One row per value with its count, column "Valeur" and "nb". Nothing for
// the region grouping.
Requete Groupes(const Contexte& contexte);
Requete Societes(const Contexte& contexte);
// The companies whose numbers the search found (numbers separated by
// commas), whatever their category, without the filter.
Requete Recherche(const Contexte& contexte, const QString& resultatRecherche);
// The same companies with their number, category and owner only, each
// once, by increasing number: enough for the groups of a large result, whose
// leaves are read
// when their group is first expanded. indexEtroit: read from the narrow
// index of those columns (Schema::kIndexSocietesNumCategorie), which the
// database must have; the same rows, without walking the companies' wide
// rows.
Requete RechercheSansTextes(const QString& resultatRecherche, bool indexEtroit);
// Number, name, contact and category of the given companies, in no order.
Requete TextesDeSocietes(const QList<qint64>& nums);

// The resolution of a search text.
// The companies of an e-mail address: their own or one of their contacts'.
Requete SocietesParEmail(const QString& email);
Requete SocietesParDebutDeNom(const QString& debut);
Requete SocietesParDebutDeNomDeContact(const QString& debut);
// The companies whose folded name or parent company holds texte, or whose
// Siret is siret: through the trigram index of names, or by reading every
// company when the folded text is too short for it (the second form, which
// gives the same companies, is public for that reason).
Requete SocietesParNomContenu(const QString& texte, const QString& siret);
Requete SocietesParNomContenuParcours(const QString& texte, const QString& siret);

}  // namespace RequetesListe
