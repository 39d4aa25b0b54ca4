#pragma once
// The deal tree's widget side: the records of ArbreAffaires shown in a
// QTreeWidget (keys, pictures, colours and bold through core's Arbres), read
// back from one (a tree loaded from the cache), its picture list and font,
// and the fold command.

#include "sales/ArbreAffaires.h"

#include <QTreeWidget>

namespace ArbreAffairesVue {

// The tree's picture list (1 dotted line, 3 folder, 8 to 11 the gauges) and
// its fixed-width font, so that the padded columns line up.
void Preparer(QTreeWidget& arbre);
// Replaces the widget's nodes by the records.
void Afficher(const ArbreAffaires::Arbre& noeuds, QTreeWidget& arbre);
// The records of the widget's nodes.
ArbreAffaires::Arbre Lire(const QTreeWidget& arbre);
// Every node takes the opposite of the first node's expanded state.
void BasculerDepliage(QTreeWidget& arbre);

}  // namespace ArbreAffairesVue
