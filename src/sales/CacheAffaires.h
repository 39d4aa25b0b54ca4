#pragma once
// The deal-list cache: the deal tree saved as a tree file in the private
// temporary folder. Its name carries a short hash of the database file's
// path, so that a workstation that switches to another database never shows
// this one's deals.

#include <QString>

namespace CacheAffaires {

// "ListeAff-<hash>" + ".txt", the name the tree file functions take.
QString NomFichier();
// Its full path; empty when the private folder is refused.
QString Fichier();
// Deletes the cache so that the lists are rebuilt at the next opening.
void Supprimer();

}  // namespace CacheAffaires
