#pragma once
// Preparation of a captured web page or pasted text for line-by-line reading.

#include <QString>

namespace AnalyseDesContenus {

// The text in upper case without accents, its lines separated by " RC ":
// disguised e-mail addresses undone ("(at)", "[arobase]"), run-together text
// split (a label glued to a number, two words glued at a change of case), the
// labels of register and registry extracts cut out so that each value starts
// a line; ".", "@" and "-" survive. Always ends with " RIEN"; "" for "".
QString NettoyerContenu(const QString& texte);

}  // namespace AnalyseDesContenus
