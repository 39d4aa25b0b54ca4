#pragma once
// The company tree's nodes, over the tree view of the company screen: nodes
// are added under a parent key and found by their key, and the tree
// remembers the order in which they were added. Every change of the tree's
// nodes goes through here, so that the key index stays true.
//
// While the tree is being filled (Suspendre ... Reprendre) its painting is
// off and new top-level nodes wait outside the view, which takes them all at
// once: the view then lays out one insertion instead of one per node.
//
// A large result need not make every leaf at once: a leaf added with
// AjouterPlusTard waits under its parent, which shows it can be expanded,
// and is made when the parent is first expanded (by the user or by Deplier)
// or when its key is asked for. The nodes, their order and their pictures
// are then those Ajouter would have made. A leaf may even wait without its
// text (AjouterSansTexte): the completion given by the builder reads the
// texts and the order of a parent's leaves when they are to be made.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QMetaObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class ArbreSocietes {
 public:
  // images: the tree's image list, image 1 first.
  explicit ArbreSocietes(QTreeWidget& controle, const QList<QIcon>& images = {});
  ~ArbreSocietes();
  ArbreSocietes(const ArbreSocietes&) = delete;
  ArbreSocietes& operator=(const ArbreSocietes&) = delete;

  QTreeWidget& Controle() const { return m_controle; }

  // A node under the node of key cleParent, a top-level node when cleParent
  // is empty; image is the number in the tree's image list (0: none).
  // nullptr, nothing added, when the key is taken or the parent unknown.
  QTreeWidgetItem* Ajouter(const QString& cleParent, const QString& cle, const QString& texte, int image = 0);
  // The same for a company's leaf, whose key is "s" and its number: the
  // key's text is made only when it is read.
  QTreeWidgetItem* AjouterSociete(const QString& cleParent, qint64 numero, const QString& texte, int image);
  // Company numbers below this are indexed as numbers.
  static constexpr qint64 kLimiteNumeros = 1'000'000'000'000'000'000;
  // A leaf made only when the node of key cleParent is first expanded; fond
  // its background colour (-1: none). False, nothing kept, when the key is
  // taken or the parent unknown.
  bool AjouterPlusTard(const QString& cleParent, const QString& cle, const QString& texte, int image,
                       qint64 fond = -1);
  // A waiting leaf whose text and place among its brothers the completion
  // gives when they are made (Trier leaves such leaves as they are).
  bool AjouterSansTexte(const QString& cleParent, const QString& cle, int image, qint64 fond = -1);
  struct Attente {
    QString cle;
    QString texte;
    int image = 0;
    qint64 fond = -1;
  };
  // Waiting leaves without text under the node of key cleParent, all at
  // once, for a build whose keys are new to the tree and distinct (numbers
  // of one table's key): they are not looked up one by one, but put in the
  // key index only when a key the made nodes lack is next asked for. False,
  // nothing kept, when the parent is unknown.
  bool AjouterSansTextes(const QString& cleParent, QList<Attente> attentes);
  // Gives the text of each waiting leaf of a parent and puts them in order;
  // leaves it takes out are not made. False when it cannot read them now:
  // they keep waiting, and the parent stays folded.
  using Completion = std::function<bool(QList<Attente>& attentes)>;
  void DefinirCompletion(Completion completion) { m_completion = std::move(completion); }
  // Room for nombre more nodes or waiting leaves, for a build that knows how
  // many it adds.
  void Prevoir(qsizetype nombre) {
    m_index.reserve(m_index.size() + nombre);
    m_ordre.reserve(m_ordre.size() + size_t(nombre));
  }
  void PrevoirAttentes(qsizetype nombre) { m_attenteDe.reserve(m_attenteDe.size() + nombre); }
  // The node of a key; a waiting leaf is made first, with its brothers.
  QTreeWidgetItem* Noeud(const QString& cle) const;
  bool Existe(const QString& cle) const;
  // The nodes made and the leaves waiting.
  int Nombre() const { return int(m_ordre.size() + m_attenteDe.size() + m_attentesNonIndexees); }
  // Every node made, in the order in which a build adds them.
  const std::vector<QTreeWidgetItem*>& Ordre() const { return m_ordre; }
  // Whether the node has children, made or waiting.
  bool AEnfants(const QTreeWidgetItem& noeud) const;
  // Makes the leaves waiting under noeud (all of them for DevelopperTout).
  void Developper(QTreeWidgetItem& noeud) const;
  void DevelopperTout();
  // The picture of every waiting leaf, which SymbolesArbre sets as it does a
  // leaf's: choisir gets the leaf's key and its parent, and returns its
  // picture.
  template <typename Choix>
  void ChoisirImagesEnAttente(Choix&& choisir) {
    for (auto it = m_attentes.begin(); it != m_attentes.end(); ++it)
      for (Attente& attente : it.value()) attente.image = choisir(attente.cle, *it.key());
  }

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

  QTreeWidgetItem* Creer(const QString& cle, const QString& texte, int image) const;
  // The picture of the image list's number, nullptr outside it.
  const QIcon* Icone(int image) const;
  QTreeWidgetItem* Parent(const QString& cleParent) const;
  // A new node under parent (at the top when nullptr), last of the order.
  void Placer(QTreeWidgetItem* parent, QTreeWidgetItem* noeud);
  // Puts the keys of the leaves added by AjouterSansTextes in m_attenteDe.
  void IndexerAttentes() const;
  // A parent whose waiting leaves leave the tree or are made: its leaves
  // not indexed yet no longer count as such. False when it had none.
  bool OublierNonIndexes(QTreeWidgetItem* parent) const;
  // Whether the key may be one of those leaves: false for a key whose
  // first character none of them has, which then needs no index.
  bool PeutAttendreSansIndex(const QString& cle) const;
  void Oublier(QTreeWidgetItem* noeud);
  // True when the order changed.
  bool TrierEnfants(QList<QTreeWidgetItem*>& enfants, bool groupes, bool feuilles) const;
  void TrierAttentes(QList<Attente>& attentes) const;
  // Puts a node's children in order; true when their order changed.
  using Rangement = std::function<bool(QList<QTreeWidgetItem*>&)>;
  // m_ordre again from the tree: every group, then every leaf, each in the
  // order of the tree; ranger, when given, first puts the children of each
  // node it walks in order.
  void RefaireOrdre(const QList<QTreeWidgetItem*>& racines, const Rangement& ranger = {}) const;
  QList<QTreeWidgetItem*> Racines() const;

  // The made nodes by key. A company's key ("s" and its number as a build
  // writes it) is kept as the number, which hashes and compares in a few
  // instructions; any other key as its text.
  class IndexCles {
   public:
    QTreeWidgetItem* value(const QString& cle) const;
    bool contains(const QString& cle) const;
    // The key's place, made empty when the key is new.
    QTreeWidgetItem*& operator[](const QString& cle);
    QTreeWidgetItem*& PlaceNumero(qint64 numero) { return m_numeros[numero]; }
    void insert(const QString& cle, QTreeWidgetItem* noeud) { (*this)[cle] = noeud; }
    void remove(const QString& cle);
    void clear();
    void reserve(qsizetype nombre) { m_numeros.reserve(nombre); }
    qsizetype size() const { return m_numeros.size() + m_textes.size(); }

   private:
    QHash<qint64, QTreeWidgetItem*> m_numeros;
    QHash<QString, QTreeWidgetItem*> m_textes;
  };

  QTreeWidget& m_controle;
  // Made when a waiting leaf is asked for, even through a const tree.
  mutable IndexCles m_index;
  mutable std::vector<QTreeWidgetItem*> m_ordre;
  mutable QHash<QTreeWidgetItem*, QList<Attente>> m_attentes;
  mutable QHash<QString, QTreeWidgetItem*> m_attenteDe;  // a waiting leaf's parent
  // The parents whose waiting leaves have no text yet.
  mutable QSet<QTreeWidgetItem*> m_aCompleter;
  // The parents whose waiting leaves are not in m_attenteDe yet, and how
  // many leaves they hold.
  mutable QList<QTreeWidgetItem*> m_nonIndexes;
  mutable qsizetype m_attentesNonIndexees = 0;
  // A bit for each first character of their keys (its code modulo 64).
  mutable quint64 m_initialesNonIndexees = 0;
  Completion m_completion;
  QMetaObject::Connection m_depliage;
  QList<QTreeWidgetItem*> m_racinesEnAttente;
  // The parent found last (forgotten when a node goes).
  mutable QString m_cleDernierParent;
  mutable QTreeWidgetItem* m_dernierParent = nullptr;
  // Read once: a node's image is set for every node added.
  QList<QIcon> m_images;
  bool m_suspendu = false;
};
