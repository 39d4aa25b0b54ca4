#pragma once
// The mouse on the company tree: a press notes the button, saves an edited
// card and keeps the multi-selection (Ctrl and Shift add company leaves to
// it, a plain left press empties it); the click on a node then shows a
// company, opens a heavy group, runs the register search, pops the category
// menu up or folds a group.

#include <QPoint>
#include <QString>
#include <Qt>

class FormProspect;
class QTreeWidgetItem;

class SelectionArbre {
 public:
  // Backgrounds as 0x00BBGGRR.
  static constexpr qint64 kFondSelection = 12632256;
  static constexpr qint64 kFondNormal = 16777215;
  // Modifier state of a press: 1 Shift, 2 Ctrl, 4 Alt, added up.
  static constexpr int kMajuscule = 1;
  static constexpr int kControle = 2;
  static int EtatTouches(Qt::KeyboardModifiers touches);

  explicit SelectionArbre(FormProspect& ecran) : m_ecran(ecran) {}

  void Liste_MouseDown(Qt::MouseButton bouton, int shift, const QPoint& position);
  void Liste_NodeClick(QTreeWidgetItem* noeud);

  // Index in the tree's node order of the node that the last plain left
  // press or company click selected; -1 before the first.
  int DernierNoeud() const { return m_dernierNoeud; }

  // A company leaf: "s" and a company number above 0, no children.
  static bool EstFeuilleSociete(const QTreeWidgetItem& noeud);
  // The company of a company or contact leaf key ("s12", "s12 34"); 0 when
  // the key names none.
  static qint64 SocieteDeCle(const QString& cle);

 private:
  int IndexDe(const QTreeWidgetItem* noeud) const;
  void Ajouter(QTreeWidgetItem& noeud);
  void AjouterControle(QTreeWidgetItem& noeud);
  void AjouterPlage(QTreeWidgetItem& noeud);
  void Blanchir();
  void FinCommune();

  FormProspect& m_ecran;
  int m_dernierNoeud = -1;
};
