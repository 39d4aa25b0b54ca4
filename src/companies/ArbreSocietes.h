#pragma once
// The company tree's nodes, over the tree view of the company screen: nodes
// are added under a parent key and found by their key, and the tree
// remembers the order in which they were added. Every change of the tree's
// nodes goes through here, so that the key index stays true.
//
// While the tree is being filled (Suspendre ... Reprendre) its painting is
// off and new top-level nodes wait outside the view, which takes them all at
// once: the view then lays out one insertion instead of one per node.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class ArbreSocietes {
 public:
  // images: the tree's image list, image 1 first.
  explicit ArbreSocietes(QTreeWidget& controle, const QList<QIcon>& images = {});

  QTreeWidget& Controle() const { return m_controle; }

  // A node under the node of key cleParent, a top-level node when cleParent
  // is empty; image is the number in the tree's image list (0: none).
  // nullptr, nothing added, when the key is taken or the parent unknown.
  QTreeWidgetItem* Ajouter(const QString& cleParent, const QString& cle, const QString& texte, int image = 0);
  QTreeWidgetItem* Noeud(const QString& cle) const;
  bool Existe(const QString& cle) const { return m_index.contains(cle); }
  int Nombre() const { return int(m_ordre.size()); }
  // Every node, in the order in which it was added.
  const std::vector<QTreeWidgetItem*>& Ordre() const { return m_ordre; }

  // Removes the node and the nodes below it; nothing when the key is unknown.
  void Supprimer(const QString& cle);
  void Vider();

  void Suspendre();
  void Reprendre();
  bool EstSuspendu() const { return m_suspendu; }

  void DeplierTout();
  void Deplier(const QString& cle);

  // Sorts the tree the French way, letters without regard to case or
  // accents, the no-value group "N.C." first: the groups (top-level nodes
  // and the groups below them) when groupes, the leaves under every node
  // when feuilles (a group holds its groups before its leaves). Ordre()
  // follows: every group, then every leaf, as a build adds them. Nodes keep
  // their expansion.
  void Trier(bool groupes, bool feuilles);

  // The keys of the expanded nodes and of the current node, to find them
  // again after a rebuild.
  struct Vue {
    QStringList deplies;
    QString courant;
  };
  Vue EtatVue() const;
  void RetablirVue(const Vue& vue);

  // Node properties.
  static QString Cle(const QTreeWidgetItem& noeud);
  void DefinirImage(QTreeWidgetItem& noeud, int image) const;
  static void DefinirCouleurTexte(QTreeWidgetItem& noeud, qint64 couleur);
  static void DefinirCouleurFond(QTreeWidgetItem& noeud, qint64 couleur);
  static void DefinirGras(QTreeWidgetItem& noeud, bool gras);

 private:
  void Oublier(QTreeWidgetItem* noeud);
  void TrierEnfants(QList<QTreeWidgetItem*>& enfants, bool groupes, bool feuilles) const;

  QTreeWidget& m_controle;
  QHash<QString, QTreeWidgetItem*> m_index;
  std::vector<QTreeWidgetItem*> m_ordre;
  QList<QTreeWidgetItem*> m_racinesEnAttente;
  // Read once: a node's image is set for every node added.
  QList<QIcon> m_images;
  bool m_suspendu = false;
};
