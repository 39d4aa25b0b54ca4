#pragma once
// The deal-list cache: the deal tree saved as a tree file in the private
// temporary folder. Its name carries a short hash of the database file's
// path, so that a workstation that switches to another database never shows
// this one's deals. It is trusted for the day it was written and the three
// following days, whoever's filters built it.

#include <QDateTime>
#include <QString>

class QTreeWidget;

namespace CacheAffaires {

// "ListeAff-<hash>" + ".txt", the name the tree file functions take.
QString NomFichier();
// Its full path; empty when the private folder is refused.
QString Fichier();
// Deletes the cache so that the lists are rebuilt at the next opening.
void Supprimer();

// Whether the opening may show the cache: it exists, was written strictly
// after 00:00 three days before today, and is not larger than the tree file
// reader takes (a cut tree is no cache).
bool Utilisable(const QDateTime& maintenant);
// Rebuilds the tree from the cache, every node expanded, the first one in
// view. The tree's picture list must be set first.
void Charger(QTreeWidget& arbre);
// Writes the tree, replacing the file whole.
bool Ecrire(const QTreeWidget& arbre);

}  // namespace CacheAffaires
