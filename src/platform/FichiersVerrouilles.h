#pragma once
// Deleting a file that another program may hold open. On the systems the
// program was designed for, a file open elsewhere (a page still shown by a
// browser, a sheet in a spreadsheet) cannot be deleted, and the callers move
// to another name; on Linux an open file does not block its deletion, so the
// rule holds only through the hook tests install.

#include <QString>
#include <functional>

namespace FichiersVerrouilles {

// Deletes the file; false when it exists and cannot be deleted (or is held
// open, as the hook says). A missing file is no failure.
bool Supprimer(const QString& chemin);

// Tests say which files another program holds (true: held, not deletable);
// an empty function puts the plain deletion back.
void DefinirTesteur(std::function<bool(const QString&)> estTenu);

}  // namespace FichiersVerrouilles
