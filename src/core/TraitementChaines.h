#pragma once
// Pure text functions of the program.

#include <QString>

namespace TraitementChaines {

// The matching key of every text comparison: upper case, eleven accented
// capitals folded, every other character but A-Z, 0-9, "/", "+" and the blank
// turned into a blank, runs of blanks collapsed, trimmed.
QString NormaliserTexte(const QString& texte);

// Proper-name casing: a capital after a blank or a hyphen and at the start,
// lower case elsewhere.
QString NomPropre(const QString& texte);

}  // namespace TraitementChaines
