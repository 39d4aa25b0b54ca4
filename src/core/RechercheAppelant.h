#pragma once
// Who owns a telephone number: the companies of the contacts whose telephone
// or mobile ends with the number, and the companies whose fax does.

#include <QString>

// The company numbers, each followed by a comma ("12,40,"), or an empty text
// when nobody has that number. The numbers are compared on their last nine
// digits (all of them when shorter), whatever blanks, dots, dashes or
// international prefix they are written with.
QString RechercherAppelant(const QString& numero);
