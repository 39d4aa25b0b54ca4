#pragma once
// The company tree saved beside the database, so that in fast mode the next
// display of the same grouping reads a file instead of the database. The
// file is trusted until ViderCache deletes it.
//
// One line a node, in the order the nodes were added, six fields separated
// by commas without quoting: parent text (empty for a top-level node),
// number of children, key, text, image number (empty for none), text colour
// as 0x00BBGGRR (0 for the default colour). A company name may hold commas:
// the reader takes the first three fields from the start of the line and
// the last two from its end, and the text is what lies between.

#include "companies/EtatListe.h"

#include <QString>

class ArbreSocietes;

namespace CacheListe {

// Characters past which the writer stops, after the line that crosses it.
constexpr qsizetype kTailleMax = 120000;

// The file's text for the tree: the children of "CONTACTS PRIVES" are left
// out, and outside the category grouping those of " N.C.".
QString Texte(const ArbreSocietes& arbre, int mode);

// Deletes the grouping's file and writes the tree into it when there is more
// than a handful of characters to write. A file that cannot be written stays
// deleted.
void Ecrire(const ArbreSocietes& arbre, int mode);

// Replaces the tree's nodes by the file's; sets the counter, and in the
// category grouping the category list and menu. A line that cannot be made
// a node (unknown parent, key taken, too few fields) is skipped.
void Lire(ArbreSocietes& arbre, EtatListe& etat, EcranListe& ecran, int mode);

}  // namespace CacheListe
