#pragma once
// The word-processor surface: shows the active part of a DocumentTx and
// edits it, refusing every edit inside a merge field that is not
// changeable (typing, input methods, paste, drop, cutting part of a field);
// a delete that takes a whole field is allowed. It tells what happens
// through the signals the editor screens listen to.

#include <QTextEdit>

class DocumentTx;

class EditeurTx : public QTextEdit {
  Q_OBJECT

 public:
  explicit EditeurTx(QWidget* parent = nullptr);

  // Shows document (not owned), whose active part the editor follows.
  void Attacher(DocumentTx* document);
  DocumentTx* DocumentAttache() const { return m_document; }

  bool CanCopy() const;
  bool CanPaste() const;
  bool CanUndo() const;
  bool CanRedo() const;
  // 1 cut, 2 copy, 3 paste, 4 delete the selection.
  void Clip(int action);

  // The find and replace dialog (not modal) and the page set-up dialog on
  // a tab (0 margins and paper, 1 headers and footers, 2 columns, 3 page
  // borders).
  void FindReplace(int mode = 1);
  void SectionFormatDialog(int onglet);

  // Position of the current field's start in the text, and the scroll
  // offsets, in pixels.
  int FieldPosX() const;
  int FieldPosY() const;
  int ScrollPosX() const;
  int ScrollPosY() const;

  // 16: formatting marks hidden; 1023: every mark shown.
  int PermanentControlChars() const { return m_marques; }
  void SetPermanentControlChars(int marques);

  // Whether an edit of [debut, fin) (an insertion when debut == fin) is
  // allowed by the fields it touches.
  bool EditionPermise(int debut, int fin) const;

 Q_SIGNALS:
  void FieldClicked(int id);
  void FieldLeft();
  void Click();
  void ObjectClicked();
  void ObjectDeleted();
  void PosChange();

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void inputMethodEvent(QInputMethodEvent* evenement) override;
  void insertFromMimeData(const QMimeData* source) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void dropEvent(QDropEvent* evenement) override;

 private:
  bool SupprimerChampEntier(bool avant);
  void PreparerSaisie();
  void RetirerChampsEntre(int debut, int fin);
  int NombreImages() const;
  void CurseurBouge();

  DocumentTx* m_document = nullptr;
  int m_champSousCurseur = 0;
  int m_images = 0;
  int m_marques = 16;
  bool m_synchronisation = false;
  QMetaObject::Connection m_suiviImages;
};
