#pragma once
// The action types ticked in the list ListeActions of the statistics screen:
// the result page titled "Nombre d'actions" shows only the rows of those
// types. The statistics screen installs what answers; until then no type is
// ticked.

#include <QStringList>
#include <functional>

namespace ActionsCochees {

using Fournisseur = std::function<QStringList()>;
// nullptr: no type ticked.
void Definir(Fournisseur fournisseur);
QStringList Lire();

}  // namespace ActionsCochees
