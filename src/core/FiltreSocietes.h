#pragma once
// The company filter of the main window (Principale::Filtre) as every reader
// takes it. The filter is either a bare condition (the company list's
// selection writes " societes.num in (...)") or a " where ..." clause (saved
// filters, a campaign's "Afficher dans Societes"). It is SQL the program or
// the user's saved filter wrote, so it runs as written; this is the one rule
// that tells the two forms apart.

#include <QString>

namespace FiltreSocietes {

// The filter as a condition without its leading "where"; empty when there is
// no filter.
QString Condition(const QString& filtre);
// The filter as a clause " where <condition>"; empty when there is no filter.
QString Clause(const QString& filtre);

}  // namespace FiltreSocietes
