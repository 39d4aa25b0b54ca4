#pragma once
// The template store: the rows of Modeles, looked up by their name.

#include "templates/Modele.h"

#include <QString>
#include <memory>

// Longest name and subject a new row takes; longer ones are cut.
constexpr int kLongueurNomModele = 50;
constexpr int kLongueurSujetModele = 250;

// Writes into the row of that name (the first one, names compared without
// regard to case as the store always did), or adds the row when there is
// none; the row's user becomes the current user. On failure the user is told
// "Erreur lors de l'enregistrement du Modele", the error is logged and the
// row keeps its previous values.
bool SaveModele(const QString& nom, qint16 type, const QString& sujet, const QString& contenu);

// The row of that name as a new template, or nullptr when there is none or
// the store cannot be read; a row without a user gives "System". Reports
// nothing; illisible, when given, tells the store that cannot be read from
// the name that no row bears.
std::unique_ptr<Modele> ChargerModele(const QString& nom, bool* illisible = nullptr);
