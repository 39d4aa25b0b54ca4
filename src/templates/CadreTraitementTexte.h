#pragma once
// The word-processor surface of the template editor and of the generation
// screen: the menu bar TBMenuTx, the icon tool bar TbTX, the button bar
// MyTXButtonBar, the ruler Hrule, the text MyTX laid out at the page's width,
// the status bar StatusBar and the button that deletes the clicked merge
// field. Thin: every action goes
// to DocumentModeleTx or to the hooks of the window that holds it.

#include "templates/DocumentModeleTx.h"

#include <QWidget>
#include <functional>

class BarreBoutonsTx;
class BarreEtatTx;
class DocumentTx;
class EditeurTx;
class RegleTx;
class QAction;
class QToolBar;
class QToolButton;

class CadreTraitementTexte : public QWidget {
  Q_OBJECT

 public:
  explicit CadreTraitementTexte(QWidget* parent = nullptr);
  ~CadreTraitementTexte() override;

  DocumentTx& Document() { return *m_document; }
  EditeurTx& MyTX() { return *m_editeur; }
  DocumentModeleTx& Operations() { return *m_operations; }
  QToolBar* TbTX() const { return m_barre; }
  QToolBar* TBMenuTx() const { return m_menus; }
  QToolButton* DeleteFieldBtn() const { return m_supprimer; }
  BarreBoutonsTx* MyTXButtonBar() const { return m_boutons; }
  RegleTx* Hrule() const { return m_regle; }
  BarreEtatTx* StatusBar() const { return m_etat; }
  // The tool-bar button of a key ("Cut", "Print"...).
  QAction* Bouton(const QString& cle) const;

  // The commands behind some buttons: printing (the window's), the find
  // dialog and the page set-up dialog on a tab (the editor's own unless
  // replaced), and the drop-down menu of a menu-bar caption. The preview
  // button opens the print preview of the document with no title.
  std::function<void()> Imprimer;
  std::function<void()> RechercherRemplacer;
  std::function<void(int onglet)> MiseEnPage;
  std::function<void(const QString& legende)> ShowMenu;

 public Q_SLOTS:
  // EtatBarreOutils: the buttons' enabled states from the control. Until
  // the first run the buttons keep their design states.
  void ActualiserBarreTx();
  // After the page set-up changed (a dialog, the ruler, a document loaded):
  // the text, the ruler and the status bar follow it.
  void MiseEnPageChangee();

 private:
  void Action(const QString& cle);
  void MontrerBouton();

  DocumentTx* m_document;
  EditeurTx* m_editeur;
  std::unique_ptr<DocumentModeleTx> m_operations;
  QToolBar* m_barre;
  QToolBar* m_menus;
  QToolButton* m_supprimer;
  BarreBoutonsTx* m_boutons;
  RegleTx* m_regle;
  BarreEtatTx* m_etat;
};
