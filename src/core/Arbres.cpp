/*
 * Keeps a key, an image number, a text colour and a bold flag in column 0 of tree nodes, and finds
 * or expands nodes by their key. The image list itself sits in a dynamic property of the tree, so
 * DefinirImages must run before DefinirImage can accept a number above 0. No other state is held:
 * the rest lives in Qt's item data.
 */
#include "core/Arbres.h"

#include <QTreeWidgetItemIterator>

#include <QBrush>
#include <QFont>
#include <QVariant>

namespace Arbres {

namespace {
constexpr char kProprieteImages[] = "brennixListeImages";

QList<QIcon> Images(const QTreeWidget& arbre) { return arbre.property(kProprieteImages).value<QList<QIcon>>(); }
}  // namespace

QString Cle(const QTreeWidgetItem& noeud) { return noeud.data(0, RoleCle).toString(); }
void DefinirCle(QTreeWidgetItem& noeud, const QString& cle) { noeud.setData(0, RoleCle, cle); }

QTreeWidgetItem* NoeudDeCle(QTreeWidget& arbre, const QString& cle) {
  for (QTreeWidgetItemIterator it(&arbre); *it; ++it) {
    if (Cle(**it) == cle) return *it;
  }
  return nullptr;
}

void DeplierCles(QTreeWidget& arbre, const QStringList& cles) {
  for (QTreeWidgetItemIterator it(&arbre); *it; ++it) {
    if (cles.contains(Cle(**it))) (*it)->setExpanded(true);
  }
}

void DefinirImages(QTreeWidget& arbre, const QList<QIcon>& images) {
  arbre.setProperty(kProprieteImages, QVariant::fromValue(images));
}

int NombreImages(const QTreeWidget& arbre) { return static_cast<int>(Images(arbre).size()); }

int Image(const QTreeWidgetItem& noeud) { return noeud.data(0, RoleImage).toInt(); }

bool DefinirImage(const QTreeWidget& arbre, QTreeWidgetItem& noeud, int index) {
  const QList<QIcon> images = Images(arbre);
  // With three icons, 0 to 3 are accepted: 3 shows images.at(2) and 0 clears the icon.
  if (index < 0 || index > images.size()) return false;
  noeud.setData(0, RoleImage, index);
  noeud.setIcon(0, index == 0 ? QIcon() : images.at(index - 1));
  return true;
}

qint64 CouleurTexte(const QTreeWidgetItem& noeud) {
  const QBrush pinceau = noeud.foreground(0);
  // A node that was given no foreground answers a default brush, whose style is NoBrush.
  if (pinceau.style() == Qt::NoBrush) return -1;
  const QColor couleur = pinceau.color();
  // Red 255, green 128, blue 0 gives 255 + 128 × 256 = 33023.
  return qint64(couleur.red()) | qint64(couleur.green()) << 8 | qint64(couleur.blue()) << 16;
}

void DefinirCouleurTexte(QTreeWidgetItem& noeud, qint64 couleur) {
  if (couleur < 0) {
    noeud.setData(0, Qt::ForegroundRole, QVariant());
    return;
  }
  noeud.setForeground(0, QColor(int(couleur & 0xFF), int(couleur >> 8 & 0xFF), int(couleur >> 16 & 0xFF)));
}

bool EstGras(const QTreeWidgetItem& noeud) { return noeud.font(0).bold(); }

void DefinirGras(QTreeWidgetItem& noeud, bool gras) {
  QFont police = noeud.font(0);
  police.setBold(gras);
  noeud.setFont(0, police);
}

}  // namespace Arbres
