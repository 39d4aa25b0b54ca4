#pragma once
// Files that come with the program (pictures, the tips of the day, the
// sample import): they lie in %ProgramFiles%/Brennix on an installed
// workstation, and in the program's own install folder beside the build.

#include <QString>

namespace Installation {

// %ProgramFiles%/Brennix/<relatif>, the place the user edits.
QString CheminProgramFiles(const QString& relatif);
// That file when it exists, else the same file of the install folder.
QString Fichier(const QString& relatif);

}  // namespace Installation
