/*
 * Draws the tree's small pictures in code and carries nodes between the records and a QTreeWidget.
 * Afficher creates the items from the flat list of records, while Lire walks the items recursively
 * and rebuilds the records, both through the helpers of Arbres for key, picture, colour and bold.
 * Preparer gives the widget its pictures and font, and the picture numbers in the records refer to
 * that list.
 */
#include "sales/ArbreAffairesVue.h"

#include "core/Arbres.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace ArbreAffairesVue {

namespace {

// A gauge of three vertical bars, `foncees` of them dark.
QIcon Jauge(int foncees) {
  // The bars stand on the bottom edge, 6, 10 and 14 pixels high, at x = 2, 7 and 12. They darken
  // from the left: 0 leaves all three pale and 3 darkens all.
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  for (int i = 0; i < 3; ++i) {
    const int hauteur = 6 + 4 * i;
    p.fillRect(2 + 5 * i, 16 - hauteur, 3, hauteur, i < foncees ? QColor(40, 60, 140) : QColor(190, 200, 225));
  }
  return QIcon(image);
}

QIcon Pointilles() {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  for (int x = 1; x < 16; x += 3) p.fillRect(x, 8, 1, 1, QColor(96, 96, 96));
  return QIcon(image);
}

QIcon Dossier() {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(40, 60, 140));
  p.setBrush(QColor(85, 119, 221));
  p.drawRect(1, 4, 13, 9);
  p.drawRect(1, 2, 5, 2);
  return QIcon(image);
}

void Lire(const QTreeWidgetItem& item, const QString& parent, ArbreAffaires::Arbre& sortie) {
  ArbreAffaires::Noeud noeud;
  noeud.parent = parent;
  noeud.cle = Arbres::Cle(item);
  noeud.texte = item.text(0);
  noeud.image = Arbres::Image(item);
  noeud.couleur = Arbres::CouleurTexte(item);
  noeud.gras = Arbres::EstGras(item);
  noeud.deplie = item.isExpanded();
  // A node with an empty or repeated key is refused, and its children are skipped with it, as they
  // would have no parent in the records.
  if (!sortie.Ajouter(noeud)) return;
  for (int i = 0; i < item.childCount(); ++i) Lire(*item.child(i), noeud.cle, sortie);
}

}  // namespace

void Preparer(QTreeWidget& arbre) {
  QList<QIcon> images;
  // Picture i is the i-th of the list, so the unused numbers get an empty icon to keep the later
  // ones in place. Numbers 8 to 11 give gauges with 0 to 3 dark bars.
  for (int i = 1; i <= 11; ++i) {
    if (i == 1) images << Pointilles();
    else if (i == 3) images << Dossier();
    else if (i >= 8) images << Jauge(i - 8);
    else images << QIcon();
  }
  Arbres::DefinirImages(arbre, images);
  arbre.setHeaderHidden(true);
  QFont police(QStringLiteral("DejaVu Sans Mono"), 9);
  police.setStyleHint(QFont::TypeWriter);
  arbre.setFont(police);
}

void Afficher(const ArbreAffaires::Arbre& noeuds, QTreeWidget& arbre) {
  arbre.clear();
  QHash<QString, QTreeWidgetItem*> parCle;
  QList<QTreeWidgetItem*> aDeplier;
  for (const ArbreAffaires::Noeud& noeud : noeuds.Noeuds()) {
    // Noeuds lists parents first, so the parent's item is already in parCle; the empty parent of a
    // root is not there, gives null and leads to a top-level item.
    QTreeWidgetItem* parent = parCle.value(noeud.parent);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&arbre);
    item->setText(0, noeud.texte);
    Arbres::DefinirCle(*item, noeud.cle);
    (void)Arbres::DefinirImage(arbre, *item, noeud.image);
    Arbres::DefinirCouleurTexte(*item, noeud.couleur);
    Arbres::DefinirGras(*item, noeud.gras);
    parCle.insert(noeud.cle, item);
    if (noeud.deplie) aDeplier << item;
  }
  // Expanded once every child is there.
  for (QTreeWidgetItem* item : aDeplier) item->setExpanded(true);
}

ArbreAffaires::Arbre Lire(const QTreeWidget& arbre) {
  ArbreAffaires::Arbre sortie;
  for (int i = 0; i < arbre.topLevelItemCount(); ++i) Lire(*arbre.topLevelItem(i), QString(), sortie);
  return sortie;
}

void BasculerDepliage(QTreeWidget& arbre) {
  if (arbre.topLevelItemCount() == 0) return;
  // Read once before the loop, which changes the first node too; reading it again on the way would
  // flip the direction.
  const bool deplier = !arbre.topLevelItem(0)->isExpanded();
  QTreeWidgetItemIterator it(&arbre);
  for (; *it; ++it) (*it)->setExpanded(deplier);
}

}  // namespace ArbreAffairesVue
