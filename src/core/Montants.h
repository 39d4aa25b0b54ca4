#pragma once
// Amounts typed on the screens.

#include <QString>

namespace Montants {

// The number written at the start of the text, a decimal comma read as a
// point, rounded to Principale::FinDeci decimals (a halfway value goes to the
// even neighbour). Blanks, tabs and line feeds are passed over anywhere; the
// reading stops at the first other character that does not belong to a number
// ("12,5 €" gives 12.5, "1.234,56" gives 1.23). 0 when the text holds no
// number.
double ValeurArrondie(const QString& texte);

}  // namespace Montants
