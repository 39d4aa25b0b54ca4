#pragma once
// The settings of the installation: values that identify this copy of the
// program to outside services (the Google client, the hosts it talks to, the
// maker's site...). They are not the user's settings and no screen edits them:
// they come from one text file, installation.txt in the install folder, one
// "key=value" per line as in the settings texts. No key has a default in the
// code; a missing key reads as empty text.

#include <QString>

namespace ReglagesInstallation {

// The compaction program, when it is not "ferlune" beside the program: read
// by the main program's compaction dialog and by ControleBX alike.
inline const QString kProgrammeCompactage = QStringLiteral("ProgrammeCompactage");

// The value of the key, as written after the first "=" of its line; the
// empty text when the file or the key is missing. The file is read at every
// call, so an edited file applies at once.
QString Valeur(const QString& cle);

// The file read: installation.txt in Environnement::CheminInitial(), unless
// a test named another one.
QString Fichier();

// Tests: read this file instead (an empty path gives the install folder's
// back), and fix single keys above whatever the file says.
void DefinirFichier(const QString& chemin);
void Forcer(const QString& cle, const QString& valeur);
void Reinitialiser();

}  // namespace ReglagesInstallation
