#pragma once
// The look-up of a company in the public company register, as the company
// tree runs it: a click on the launch node searches the register, a click on
// a result's name hands its legal details to the quick creation assistant.

#include "core/Importations.h"

#include <QString>

// Searches the register for the company screen's search text; fin gets the
// results once the page has come.
void RechercherSocieteInternet(const QString& recherche, Importations::FinRecherche fin);
// Fetches the page of result index of the last search and writes its legal
// details, led by titre, into the assistant's manual entry.
void AfficherRenseignementsJuridiques(int index, const QString& titre);
