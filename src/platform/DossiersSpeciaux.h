#pragma once
// The shell's special folders, asked by their classic numbers (5: the
// user's documents). Answered from the desktop's own folders (XDG) and the
// environment layer.

#include <QString>

namespace DossiersSpeciaux {

// The folder's path, or empty for a number without an equivalent.
QString Chemin(int numero);

}  // namespace DossiersSpeciaux
