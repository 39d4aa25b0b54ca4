#pragma once
// The program that the desktop associates with a type of file, found the
// freedesktop way: the file type from its extension, the default application
// of that type (xdg-mime), and the command line of its desktop entry.

#include "core/Lanceur.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ApplicationsBureau {

// Command that opens document in the default application of files of that
// extension (with or without its leading point): the entry's program as a
// full path, its arguments with the document in place of the file field
// code (after them when the entry has none). Nothing when the desktop names
// no application or its program is not installed.
std::optional<Commande> CommandeAssociee(const QString& extension, const QString& document);

// Arguments of a desktop entry's Exec value (its escapes and quoting undone),
// the document in place of %f, %F, %u and %U, the other field codes removed,
// "%%" as "%".
QStringList ArgumentsExec(const QString& exec, const QString& document);

}  // namespace ApplicationsBureau
