#pragma once
// The look-up of a company in the public company register. Without network
// access here, both open the quick creation assistant empty, so that the
// user goes on by hand.

#include <QString>

// Searches the register for the company screen's search text.
void RechercherSocieteInternet(const QString& recherche);
// Shows the legal details of a result of the last search.
void AfficherRenseignementsJuridiques(int index, const QString& titre);
