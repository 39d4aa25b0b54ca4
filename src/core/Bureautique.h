#pragma once
// Opening generated documents and exported lists in the office programs that
// run beside the program. Each tries, in order, the program the desktop
// associates with word-processor (spreadsheet) files, LibreOffice, then the
// desktop's opener of the document's own type, and stops at the first that
// starts. Nothing waits for the program; nothing is ever reported.

#include <QString>

namespace Bureautique {

void OuvrirWord(const QString& document);
void OuvrirExcel(const QString& document);

// Full path of the program the desktop associates with files of that
// extension (with or without its leading point); empty when it names none.
QString ProgrammeAssocie(const QString& extension);

}  // namespace Bureautique
