#pragma once
// What the program's trees (QTreeWidget) keep on their nodes besides the
// text: a key that names the node, and an image numbered in the tree's image
// list. The text colour is kept as the window colour value 0x00BBGGRR that
// the saved trees and the settings use.

#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>

namespace Arbres {

inline constexpr int RoleCle = Qt::UserRole + 100;
inline constexpr int RoleImage = Qt::UserRole + 101;

QString Cle(const QTreeWidgetItem& noeud);
void DefinirCle(QTreeWidgetItem& noeud, const QString& cle);
// The first node, in the tree's order, whose key is cle; nullptr when none.
QTreeWidgetItem* NoeudDeCle(QTreeWidget& arbre, const QString& cle);
// Expands every node whose key is one of cles.
void DeplierCles(QTreeWidget& arbre, const QStringList& cles);

// The tree's image list: node images number its icons from 1; 0 is no image.
void DefinirImages(QTreeWidget& arbre, const QList<QIcon>& images);
int NombreImages(const QTreeWidget& arbre);

int Image(const QTreeWidgetItem& noeud);
// False, the node unchanged, when index is neither 0 nor in the image list.
bool DefinirImage(const QTreeWidget& arbre, QTreeWidgetItem& noeud, int index);

// Text colour as 0x00BBGGRR; -1 while the node keeps the system's colour.
qint64 CouleurTexte(const QTreeWidgetItem& noeud);
// A negative value gives the node the system's colour back.
void DefinirCouleurTexte(QTreeWidgetItem& noeud, qint64 couleur);

bool EstGras(const QTreeWidgetItem& noeud);
void DefinirGras(QTreeWidgetItem& noeud, bool gras);

}  // namespace Arbres
