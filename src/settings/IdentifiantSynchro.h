#pragma once
// The synchronisation identifier SN: changing or clearing one that was set
// makes every row of the twelve shared tables a row of no distributed copy.

#include <QString>
#include <QStringList>

class Base;

namespace IdentifiantSynchro {

// Whether going from initial to nouveau resets the rows: a set identifier
// changed or cleared; a first identifier resets nothing.
bool AReinitialiser(const QString& initial, const QString& nouveau);
// The twelve tables, in the order they are reset.
QStringList Tables();
// NumDist = 0 in every row of the tables the database holds, in one
// transaction; false when it could not be written (nothing is then reset).
bool ReinitialiserNumDist(Base& base);

}  // namespace IdentifiantSynchro
