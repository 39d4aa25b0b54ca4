#include "sales/SuiviAffaireVue.h"

#include "core/Arbres.h"

#include <QHash>

namespace SuiviAffaireVue {

void Remplir(const AnalyseAffaire::Resultat& resultat, QTreeWidget& arbre) {
  // Its own state, not whether it shows now: filled behind another tab, the
  // tree must still show when its pane comes up.
  const bool visible = !arbre.isHidden();
  arbre.hide();
  arbre.clear();
  QHash<QString, QTreeWidgetItem*> parCle;
  for (const AnalyseAffaire::NoeudSuivi& noeud : resultat.noeuds) {
    QTreeWidgetItem* parent = parCle.value(noeud.parent);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&arbre);
    item->setText(0, noeud.texte);
    Arbres::DefinirCle(*item, noeud.cle);
    Arbres::DefinirGras(*item, noeud.gras);
    item->setForeground(0, noeud.couleur);
    parCle.insert(noeud.cle, item);
  }
  if (visible) arbre.show();
  if (QTreeWidgetItem* choisi = parCle.value(resultat.cleSelection)) {
    arbre.setCurrentItem(choisi);
    arbre.scrollToItem(choisi);
    if (resultat.replierParent && choisi->parent()) choisi->parent()->setExpanded(false);
  }
}

}  // namespace SuiviAffaireVue
