#pragma once
// The search box of the company tree: its text resolved into the numbers of
// the companies to show, and the nodes that offer a search on the Internet
// when nothing matches.

#include "companies/EtatListe.h"
#include "core/Importations.h"

#include <QString>

class ArbreSocietes;
class Base;

namespace RechercheSocietes {

// Replaces the apostrophes of the search box by blanks (in the box too),
// then finds the companies the text names: a telephone number, a contact's
// e-mail, a company number, the beginning of a company name; the names of
// contacts, a part of a company or parent-company name and the Siret number
// when nothing was found or the same text is searched again. Writes
// ResultatRecherche ("-1" when nothing) and DerniereRecherche; returns the
// search text. A query that fails adds nothing; base may be null.
QString Resoudre(Base* base, EtatListe& etat, EcranListe& ecran);

// "Base propriétaire / aucune correspondance..." then, half a second later,
// the text followed by " sur Internet (Beta)" with "Lancer la recherche...".
// False when the screen was closed during the pause.
bool AjouterNoeudsSansResultat(ArbreSocietes& arbre, EcranListe& ecran, const QString& texte);

// The register's answer under "Internet": for result k its name "i<k>" and
// its grey detail line "j<k>" (those of an earlier, stopped search replaced),
// then "Lancer la recherche..." removed when the search ran whole. Nothing
// when the tree no longer shows the launch node (it was rebuilt meanwhile).
void AjouterResultatsInternet(ArbreSocietes& arbre, const Importations::ReponseRegistre& reponse);

}  // namespace RechercheSocietes
