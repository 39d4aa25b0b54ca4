#pragma once
// The word-processor surface: shows the active part of a DocumentTx and
// edits it, refusing every edit inside a merge field that is not
// changeable (typing, input methods, paste, drop, cutting part of a field);
// a delete that takes a whole field is allowed. It tells what happens
// through the signals the editor screens listen to.

#include "platform/traitementtexte/ZonePartieTx.h"

#include <QImage>
#include <QTextEdit>
#include <vector>

class DocumentTx;
class QAbstractTextDocumentLayout;
class QLabel;
class QTextTable;

class EditeurTx : public QTextEdit {
  Q_OBJECT

 public:
  explicit EditeurTx(QWidget* parent = nullptr);

  // Shows document (not owned), whose active part the editor follows.
  void Attacher(DocumentTx* document);
  DocumentTx* DocumentAttache() const { return m_document; }

  bool CanCopy() const;
  // Whether the clipboard holds something to paste, as it stood at its last
  // change: reading the clipboard may wait on its owner (X11), so it is read
  // once per change, never per caret move.
  bool CanPaste() const { return m_peutColler; }
  // How many times the editors read the clipboard to answer CanPaste.
  static int LecturesPressePapiers();
  bool CanUndo() const;
  bool CanRedo() const;
  // 1 cut, 2 copy, 3 paste, 4 delete the selection.
  void Clip(int action);

  // The find and replace dialog (not modal) and the page set-up dialog on
  // a tab (0 margins and paper, 1 headers and footers, 2 columns, 3 page
  // borders).
  void FindReplace(int mode = 1);
  void SectionFormatDialog(int onglet);
  // The formatting dialogs, modal, on the selection: characters, paragraphs,
  // bullets and numbering, tab stops, a symbol to insert, a table to insert
  // and the properties of the table at the caret. A cancel changes nothing.
  void FontDialog();
  void ParagraphDialog();
  void ListAttrDialog();
  void TabDialog();
  void InsertSymbolDialog();
  void TableInsertDialog();
  void TableAttrDialog();

  // With true the text is laid out at the width it prints with (the page
  // less its margins, at the zoom), a ruler above it; with false (the
  // default) at the widget's width.
  void SetLargeurDePage(bool active);
  // Lays the text out again after the page set-up changed.
  void AjusterLargeurTexte();

  // Display scale in per cent (100: actual size).
  int ZoomFactor() const { return m_zoom; }
  void SetZoomFactor(int pourcent);
  // Pointer over the text: 0 the default, 1 the arrow, 3 the I-beam, 11 the
  // hourglass.
  int MousePointer() const { return m_pointeur; }
  void SetMousePointer(int pointeur);
  // The dotted lines that show the cells of the tables on screen (they do not
  // print).
  bool TableGridLines() const { return m_grille; }
  // The rectangles of the dotted grid in document coordinates: one per cell
  // of every table, the tables held in cells included.
  QList<QRectF> RectanglesGrille() const;
  void SetTableGridLines(bool visibles);
  // The caret's line (paragraph, from 0) and the rectangle of a line, in
  // pixels from the top-left corner of the visible text.
  int LigneCourante() const;
  QRect GetLineRect(int ligne) const;
  void SetScrollPosY(int pixels);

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

  // Headers and footers entered by a click (the document's
  // HeaderFooterStyle 1): the parts are shown in page order, headers above
  // the text and footers below it; the active part is edited in the middle
  // under a caption naming it, the others are drawn greyed above and below
  // it, and a click on one makes it active with the caret where it was
  // clicked.
  bool ModeEntetes() const;
  // The caption of a part: "Corps du texte", "En-tête", "Pied de page"...
  static QString LibellePartie(int partie);
  // The parts of the document in page order (first-page, ordinary and
  // even-page headers, the text, the footers in the same order).
  static std::vector<int> OrdrePage(const std::vector<int>& parties);
  // Makes a part active, the caret at position (-1: where it was).
  void ActiverPartie(int partie, int position = -1);
  // The shown zone of a part that is not active, nullptr when none.
  ZonePartieTx* Zone(int partie) const;
  QLabel* LegendePartieActive() const { return m_legende; }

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
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  bool SupprimerChampEntier(bool avant);
  void PreparerSaisie();
  void RetirerChampsEntre(int debut, int fin);
  int NombreImages() const;
  void CurseurBouge();
  void LirePressePapiers();
  void AppliquerZoom();
  void DisposerParties();
  bool AllerALaCellule(int sens);
  static void AjouterCellules(QTextTable& table, QAbstractTextDocumentLayout& disposition, QList<QRectF>& rectangles);

  DocumentTx* m_document = nullptr;
  int m_champSousCurseur = 0;
  int m_images = 0;
  int m_marques = 16;
  int m_zoom = 100;
  QImage m_surfaceZoom;  // the device the shown part is laid out for
  int m_pointeur = 0;
  bool m_grille = true;
  bool m_peutColler = false;
  bool m_synchronisation = false;
  bool m_largeurDePage = false;
  QMetaObject::Connection m_suiviImages;
  std::vector<ZonePartieTx*> m_zones;
  QLabel* m_legende = nullptr;
};
