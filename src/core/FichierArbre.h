#pragma once
// A tree saved to a small text file of the temporary folder and rebuilt from
// it: to share a tree between windows, to copy it between two controls, or
// as a cache of a tree built from the database.
//
// One line a node, parents before their children, seven fields separated by
// ",": parent key (empty for a root), number of children, key, text, image,
// text colour 0x00BBGGRR (0 for the system's colour), bold "1" or "0". After
// the last node one empty line. A key or text holding a comma, a line break,
// or starting with a double quote is written between double quotes, its
// double quotes doubled; every other field is written as it is. Not kept:
// selection, expanded state, tags; a loaded tree shows its nodes collapsed.

#include <QString>
#include <QTreeWidget>

namespace Arbres {

// Writes the tree into <TEMP>/<nom>, replacing an existing file. False when
// the file cannot be written.
bool SauverArbre(const QTreeWidget& arbre, const QString& nom);

// Replaces the tree's nodes by those of <TEMP>/<nom> (its first 200000 bytes
// at most). A missing or unreadable file leaves the tree empty; a line that
// cannot be made a node (wrong number of fields, unknown parent, key already
// used, image not in the tree's image list) is skipped, and with it the
// nodes below it.
void ChargerArbre(QTreeWidget& arbre, const QString& nom);

}  // namespace Arbres
