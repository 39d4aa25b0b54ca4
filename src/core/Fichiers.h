#pragma once
// Small file work of the program: text files in the ANSI code page, lines
// ended by CR LF.

#include <QString>

namespace Fichiers {

// Writes texte and CR LF. Mode 1 appends (the file is created when missing);
// mode 0 deletes an existing file first; any other mode replaces the content.
// False when the file cannot be written.
bool EcrireFichier(const QString& chemin, const QString& texte, int mode);

// The whole file as its lines joined by CR LF, without a line end after the
// last line; a line ends at CR LF or at a lone CR, a lone LF stays inside it.
// Never fails: a missing or unreadable file gives the empty text.
QString LireFichier(const QString& chemin);

}  // namespace Fichiers
