#pragma once
// The follow-up tree's widget side: the analysis's nodes shown in a
// QTreeWidget, filled while hidden and shown once, the last line selected
// and brought into view, its parent folded again when it has more than five
// lines.

#include "sales/AnalyseAffaire.h"

#include <QTreeWidget>

namespace SuiviAffaireVue {

void Remplir(const AnalyseAffaire::Resultat& resultat, QTreeWidget& arbre);

}  // namespace SuiviAffaireVue
