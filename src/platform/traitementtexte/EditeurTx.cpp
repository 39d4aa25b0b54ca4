/*
 * Shows the active part of an attached DocumentTx in a rich text widget and lets the user edit it
 * without cutting merge fields. Caret moves made in the widget are written to the document, and a
 * caret set in the document comes back by signal; m_synchronisation is raised while the widget
 * copies from the document, so that the copy is not taken for a user's move. Keys, input methods
 * and pastes are checked against the fields before the base class changes the text. Zoom, line
 * width, borders and grid lines affect the display only. When headers and footers are entered by a
 * click, the other parts are laid out as zones around the viewport and rebuilt whenever the parts
 * or the active one change.
 */
#include "platform/traitementtexte/EditeurTx.h"

#include "platform/traitementtexte/BorduresParagraphesTx.h"
#include "platform/traitementtexte/DialoguesFormatTx.h"
#include "platform/traitementtexte/DialoguesTx.h"
#include "platform/traitementtexte/DocumentTx.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <functional>
#include <QTextTable>
#include <algorithm>
#include <vector>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QtMath>

namespace {
// Shared by all editors: it grows by one when an editor is built and by one per living editor at
// each clipboard change.
int g_lecturesPressePapiers = 0;
}

EditeurTx::EditeurTx(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  connect(this, &QTextEdit::cursorPositionChanged, this, &EditeurTx::CurseurBouge);
  if (QClipboard* pressePapiers = QGuiApplication::clipboard()) {
    connect(pressePapiers, &QClipboard::dataChanged, this, &EditeurTx::LirePressePapiers);
    // dataChanged reports later changes only, so what the clipboard already holds is read once
    // here.
    LirePressePapiers();
  }
}

int EditeurTx::LecturesPressePapiers() { return g_lecturesPressePapiers; }

void EditeurTx::LirePressePapiers() {
  ++g_lecturesPressePapiers;
  // The answer is kept, so that asking whether a paste is possible does not read the clipboard
  // again.
  m_peutColler = canPaste();
}

// May be called again with another document, or with null to detach: the former document's
// connections are cut first. With null the widget goes on showing the last text it had.
void EditeurTx::Attacher(DocumentTx* document) {
  if (m_document) disconnect(m_document, nullptr, this, nullptr);
  m_document = document;
  if (!document) return;
  auto montrer = [this] {
    // setDocument moves the caret and so calls CurseurBouge. Without the flag the widget's fresh
    // caret would overwrite the document's before Curseur() is read two lines below.
    m_synchronisation = true;
    setDocument(m_document->DocumentActif());
    setTextCursor(m_document->Curseur());
    // Control marks and zoom are held by the QTextDocument and its layout, not by the widget, so
    // they are set again for each part shown.
    SetPermanentControlChars(m_marques);
    if (m_zoom != 100) AppliquerZoom();
    m_images = NombreImages();
    m_champSousCurseur = 0;
    m_synchronisation = false;
    // The picture count follows one QTextDocument at a time; the connection to the part shown
    // before must go, or its changes would be compared with this part's count.
    disconnect(m_suiviImages);
    m_suiviImages = connect(QTextEdit::document(), &QTextDocument::contentsChange, this, [this](int, int retires, int) {
      // Only a change that removes characters can lose a picture. Going from 3 pictures to 1 in
      // one change emits ObjectDeleted once; replacing one picture by another leaves the count
      // equal and emits nothing.
      if (retires <= 0) {
        m_images = NombreImages();
        return;
      }
      const int images = NombreImages();
      if (images < m_images) Q_EMIT ObjectDeleted();
      m_images = images;
    });
  };
  // Slots run in the order of connection: montrer must put the new part in the widget before
  // DisposerParties lays the other parts around it.
  connect(document, &DocumentTx::PartieActiveChangee, this, montrer);
  connect(document, &DocumentTx::PartieActiveChangee, this, &EditeurTx::DisposerParties);
  connect(document, &DocumentTx::PartiesChangees, this, &EditeurTx::DisposerParties);
  connect(document, &DocumentTx::FocusDemande, this, [this] { setFocus(Qt::OtherFocusReason); });
  connect(document, &DocumentTx::CurseurDefini, this, [this] {
    // A caret belongs to one QTextDocument. While another part is still on show it is left alone;
    // montrer fetches it when the parts are switched.
    if (m_synchronisation || QTextEdit::document() != m_document->DocumentActif()) return;
    m_synchronisation = true;
    setTextCursor(m_document->Curseur());
    m_synchronisation = false;
  });
  montrer();
  DisposerParties();
}

// Passes the user's caret on to the document, then works out whether the caret has just left a
// field.
void EditeurTx::CurseurBouge() {
  if (m_document && !m_synchronisation) m_document->DefinirCurseur(textCursor());
  if (m_document) {
    const int position = textCursor().position();
    // Only positions strictly inside count. For a field from 5 to 9 these are 6 to 8, so moving
    // from 7 to 9 already leaves it, and so does jumping straight into another field.
    const int champ = m_document->ChampAutourDe(position);
    // Moves made by the routines (selecting a field...) are not the user
    // leaving the field.
    if (m_champSousCurseur && champ != m_champSousCurseur && !m_synchronisation) {
      // Stored before the signal, so that a slot which moves the caret again does not report the
      // same field twice.
      m_champSousCurseur = champ;
      Q_EMIT FieldLeft();
    } else {
      m_champSousCurseur = champ;
    }
  }
  Q_EMIT PosChange();
}

// Walks every block of the shown part, those in table cells included, at each call; the cost grows
// with the text, and it runs at each change of the content.
int EditeurTx::NombreImages() const {
  int nombre = 0;
  for (QTextBlock bloc = QTextEdit::document()->begin(); bloc.isValid(); bloc = bloc.next()) {
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isImageFormat()) ++nombre;
    }
  }
  return nombre;
}

bool EditeurTx::CanCopy() const { return textCursor().hasSelection(); }
// Each part is a QTextDocument with its own history, so undo and redo concern the part on show
// only.
bool EditeurTx::CanUndo() const { return QTextEdit::document()->isUndoAvailable(); }
bool EditeurTx::CanRedo() const { return QTextEdit::document()->isRedoAvailable(); }

// Actions are 1 cut, 2 copy, 3 paste and 4 delete without touching the clipboard; another number
// does nothing. Paste has no check here because paste() ends in insertFromMimeData, which makes
// it.
void EditeurTx::Clip(int action) {
  const QTextCursor curseur = textCursor();
  switch (action) {
    case 1:
      if (EditionPermise(curseur.selectionStart(), curseur.selectionEnd())) cut();
      break;
    case 2:
      copy();
      break;
    case 3:
      paste();
      break;
    case 4:
      if (curseur.hasSelection() && EditionPermise(curseur.selectionStart(), curseur.selectionEnd())) {
        QTextCursor c = curseur;
        c.removeSelectedText();
      }
      break;
    default:
      break;
  }
}

// Tells whether the text from debut to fin (fin excluded) may be replaced, or text inserted when
// both are equal. For an unchangeable but deletable field from 5 to 9, inserting at 5 or 9 is
// allowed and at 7 refused; replacing 3 to 7 is refused because it cuts the field, 4 to 10 is
// allowed because it takes it whole.
bool EditeurTx::EditionPermise(int debut, int fin) const {
  if (!m_document) return true;
  for (const DocumentTx::Champ& champ : m_document->Champs()) {
    QTextCursor dedans(QTextEdit::document());
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start to read the field's first character.
    dedans.setPosition(champ.debut + 1);
    const QTextCharFormat format = dedans.charFormat();
    // The two marks have opposite defaults: a field without the changeable mark is locked, one
    // without the deletable mark can be deleted.
    const bool modifiable = format.boolProperty(Tx::ProprieteChampModifiable);
    const bool supprimable = !format.hasProperty(Tx::ProprieteChampSupprimable) ||
                             format.boolProperty(Tx::ProprieteChampSupprimable);
    if (modifiable) continue;
    if (debut == fin) {
      if (debut > champ.debut && debut < champ.fin) return false;
      continue;
    }
    // A range that merely touches an end of the field does not concern it.
    if (champ.fin <= debut || champ.debut >= fin) {
      continue;
    }
    const bool entier = debut <= champ.debut && fin >= champ.fin;
    if (!entier || !supprimable) return false;
  }
  return true;
}

// Makes one Backspace at a field's end, or one Delete at its start, remove the whole field. True
// means the key has been dealt with, even when the removal was refused; the caller must then not
// let the base class erase a single character.
bool EditeurTx::SupprimerChampEntier(bool avant) {
  if (!m_document) return false;
  const int position = textCursor().position();
  for (const DocumentTx::Champ& champ : m_document->Champs()) {
    if ((avant && champ.fin == position) || (!avant && champ.debut == position)) {
      if (!EditionPermise(champ.debut, champ.fin)) return true;
      QTextCursor curseur = textCursor();
      curseur.setPosition(champ.debut);
      curseur.setPosition(champ.fin, QTextCursor::KeepAnchor);
      curseur.removeSelectedText();
      setTextCursor(curseur);
      return true;
    }
  }
  return false;
}

// Typed text right after a field must not join it.
void EditeurTx::PreparerSaisie() {
  QTextCharFormat format = currentCharFormat();
  if (format.hasProperty(Tx::ProprieteChampId)) {
    // Typed text replaces the selection and lands at its start, so that is the position to test.
    // Strictly inside a field the marks are kept and the text becomes part of it.
    const int position = textCursor().selectionStart();
    if (!m_document || !m_document->ChampAutourDe(position)) setCurrentCharFormat(Tx::SansChamp(format));
  }
}

// Sorts the key into cut or paste, word deletion, single deletion, deletion of a selection, Tab
// between cells, then typing. The first group that matches decides; a refused key is accepted, so
// that it has no effect and does not go on to the parent widget.
void EditeurTx::keyPressEvent(QKeyEvent* evenement) {
  const QTextCursor curseur = textCursor();
  const int debut = curseur.selectionStart();
  const int fin = curseur.selectionEnd();
  const bool effacement = evenement->key() == Qt::Key_Backspace || evenement->key() == Qt::Key_Delete;
  // Tested before the deletion keys, since Shift+Delete is a cut on some platforms and would
  // otherwise be taken for a plain Delete.
  if (evenement == QKeySequence::Cut || evenement == QKeySequence::Paste) {
    if (evenement == QKeySequence::Cut && !EditionPermise(debut, fin)) return evenement->accept();
    if (evenement == QKeySequence::Paste && !EditionPermise(debut, fin)) return evenement->accept();
    return QTextEdit::keyPressEvent(evenement);
  }
  if (effacement && evenement->modifiers().testFlag(Qt::ControlModifier) && debut == fin) {
    // A word deleted at once must not take part of a field.
    QTextCursor mot = curseur;
    // The move is made on a copy of the cursor, only to learn which range would go; the caret
    // stays put if the deletion is refused.
    mot.movePosition(evenement->key() == Qt::Key_Backspace ? QTextCursor::PreviousWord : QTextCursor::NextWord,
                     QTextCursor::KeepAnchor);
    if (!EditionPermise(mot.selectionStart(), mot.selectionEnd())) return evenement->accept();
    return QTextEdit::keyPressEvent(evenement);
  }
  if (effacement && debut == fin) {
    if (SupprimerChampEntier(evenement->key() == Qt::Key_Backspace)) return evenement->accept();
    // No field ends or starts at the caret here, so the only case left to refuse is a caret
    // strictly inside a locked field.
    if (!EditionPermise(debut, debut)) return evenement->accept();
    return QTextEdit::keyPressEvent(evenement);
  }
  if (effacement) {
    if (!EditionPermise(debut, fin)) return evenement->accept();
    return QTextEdit::keyPressEvent(evenement);
  }
  // Shift+Tab usually arrives as Backtab, but both forms are recognised. Outside a table
  // AllerALaCellule answers false and the key goes on to be treated as typing below.
  if ((evenement->key() == Qt::Key_Tab || evenement->key() == Qt::Key_Backtab) &&
      !(evenement->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && AllerALaCellule(
          evenement->key() == Qt::Key_Backtab || evenement->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1))
    return evenement->accept();
  // Enter and Tab carry control characters, which are not printable; they insert text all the
  // same, hence the separate test that follows.
  const bool saisie = !evenement->text().isEmpty() && evenement->text().at(0).isPrint();
  const bool retour = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter ||
                      evenement->key() == Qt::Key_Tab;
  if ((saisie || retour) && !(evenement->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    if (!EditionPermise(debut, fin)) return evenement->accept();
    PreparerSaisie();
  }
  QTextEdit::keyPressEvent(evenement);
}

// Tab in a table cell goes to the next cell (Shift+Tab to the one before),
// row after row, its text selected; from the last cell it stays. Outside a
// table the key types a tab.
bool EditeurTx::AllerALaCellule(int sens) {
  QTextCursor curseur = textCursor();
  QTextTable* table = curseur.currentTable();
  if (!table) return false;
  const QTextTableCell cellule = table->cellAt(curseur);
  if (!cellule.isValid()) return false;
  int ligne = cellule.row();
  // Going forward skips the columns the cell spans: from column 1 with a span of 2 the search
  // starts at column 3. Going back starts just left of the cell.
  int colonne = cellule.column() + (sens > 0 ? cellule.columnSpan() : -1);
  while (true) {
    // Past either end of a row the search wraps: with 3 columns, column 3 of row 0 becomes column
    // 0 of row 1, and column -1 of row 1 becomes column 2 of row 0.
    if (colonne >= table->columns()) {
      ++ligne;
      colonne = 0;
    } else if (colonne < 0) {
      --ligne;
      colonne = table->columns() - 1;
    }
    // True although nothing moved: the key is used up, so no tab is typed in the last or first
    // cell.
    if (ligne < 0 || ligne >= table->rows()) return true;
    const QTextTableCell suivante = table->cellAt(ligne, colonne);
    // A merged cell is reached at its top-left corner only.
    if (suivante.row() == ligne && suivante.column() == colonne) {
      QTextCursor arrivee = suivante.firstCursorPosition();
      arrivee.setPosition(suivante.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      setTextCursor(arrivee);
      return true;
    }
    colonne += sens > 0 ? 1 : -1;
  }
}

// Composed text (accents, Asian scripts) does not come through the typing branch of keyPressEvent,
// so the same check and format preparation are repeated here. An event with neither string inserts
// nothing and passes unchecked.
void EditeurTx::inputMethodEvent(QInputMethodEvent* evenement) {
  const QTextCursor curseur = textCursor();
  if (!evenement->commitString().isEmpty() || !evenement->preeditString().isEmpty()) {
    if (!EditionPermise(curseur.selectionStart(), curseur.selectionEnd())) return evenement->accept();
    PreparerSaisie();
  }
  QTextEdit::inputMethodEvent(evenement);
}

// Works one character at a time, because the range may mix several fields and plain text; a single
// format set over all of it would wipe out their differences.
void EditeurTx::RetirerChampsEntre(int debut, int fin) {
  QTextCursor curseur(QTextEdit::document());
  for (int position = debut; position < fin; ++position) {
    curseur.setPosition(position);
    curseur.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = curseur.charFormat();
    if (format.hasProperty(Tx::ProprieteChampId)) curseur.setCharFormat(Tx::SansChamp(format));
  }
}

void EditeurTx::insertFromMimeData(const QMimeData* source) {
  const QTextCursor curseur = textCursor();
  if (!EditionPermise(curseur.selectionStart(), curseur.selectionEnd())) return;
  PreparerSaisie();
  // Kept as a number: cursors shift with insertions, whereas the pasted text is afterwards exactly
  // what lies between this position and the caret.
  const int debut = curseur.selectionStart();
  QTextEdit::insertFromMimeData(source);
  // Pasted text is plain text, even when it was copied from a field.
  RetirerChampsEntre(debut, textCursor().position());
}

void EditeurTx::dropEvent(QDropEvent* evenement) {
  if (m_document) {
    const int arrivee = cursorForPosition(evenement->position().toPoint()).position();
    // Strictly inside a field a drop is refused even when the field is changeable; at its edges it
    // is let through.
    if (m_document->ChampAutourDe(arrivee)) return evenement->ignore();
    // Moving text out of part of a field would cut the field: copy instead.
    const QTextCursor curseur = textCursor();
    if (evenement->source() == this && !EditionPermise(curseur.selectionStart(), curseur.selectionEnd()))
      evenement->setDropAction(Qt::CopyAction);
  }
  QTextEdit::dropEvent(evenement);
}

// The base class goes first, so the caret and selection are settled when the signals go out. Click
// comes last and follows the release of any button; the field and picture signals need the left
// one.
void EditeurTx::mouseReleaseEvent(QMouseEvent* evenement) {
  QTextEdit::mouseReleaseEvent(evenement);
  if (m_document && evenement->button() == Qt::LeftButton) {
    const QPoint point = evenement->position().toPoint();
    // This gives the gap nearest to the click, not a character. A click on the right half of
    // character 7 gives position 8, whose caret lies right of the click, so the position goes back
    // to 7.
    QTextCursor curseur = cursorForPosition(point);
    int position = curseur.position();
    // The character clicked: the one before the caret when the click lies
    // to its left.
    if (point.x() < cursorRect(curseur).x() && position > 0) --position;
    if (const int champ = m_document->ChampA(position)) Q_EMIT FieldClicked(champ);
    QTextCursor caractere(QTextEdit::document());
    caractere.setPosition(position);
    caractere.setPosition(position + 1, QTextCursor::KeepAnchor);
    if (caractere.charFormat().isImageFormat()) Q_EMIT ObjectClicked();
  }
  Q_EMIT Click();
}

void EditeurTx::FindReplace(int mode) {
  // An existing dialogue among the children is used again, so switching between find and replace
  // does not open a second window.
  auto* dialogue = findChild<DialogueRechercheTx*>();
  if (!dialogue) dialogue = new DialogueRechercheTx(*this);
  dialogue->setWindowTitle(mode == 2 ? QStringLiteral("Remplacer") : QStringLiteral("Rechercher"));
  (mode == 2 ? dialogue->Remplace() : dialogue->Cherche())->setFocus();
  dialogue->show();
  dialogue->raise();
}

void EditeurTx::SectionFormatDialog(int onglet) {
  if (!m_document) return;
  // Unlike the dialogues below, no Appliquer() follows: whatever this one changes in the page
  // set-up it does itself while open.
  DialogueMiseEnPageTx dialogue(*m_document, onglet, this);
  dialogue.exec();
}

namespace {
// Runs a modal dialogue and applies it only when accepted. Dialogue needs a constructor taking the
// document and a parent, and an Appliquer(). Without a document nothing opens.
template <typename Dialogue>
void Executer(DocumentTx* document, QWidget* parent) {
  if (!document) return;
  Dialogue dialogue(*document, parent);
  if (dialogue.exec() == QDialog::Accepted) dialogue.Appliquer();
}
}  // namespace

void EditeurTx::FontDialog() { Executer<DialogueCaracteresTx>(m_document, this); }
void EditeurTx::ParagraphDialog() { Executer<DialogueParagrapheTx>(m_document, this); }
void EditeurTx::ListAttrDialog() { Executer<DialogueListeTx>(m_document, this); }
void EditeurTx::TabDialog() { Executer<DialogueTabulationsTx>(m_document, this); }
void EditeurTx::InsertSymbolDialog() { Executer<DialogueSymboleTx>(m_document, this); }
void EditeurTx::TableInsertDialog() { Executer<DialogueInsertionTableauTx>(m_document, this); }
void EditeurTx::TableAttrDialog() { Executer<DialogueProprietesTableauTx>(m_document, this); }

// Position of the current field's first character from the left of the text, whatever the
// scrolling; 0 also stands for no field.
int EditeurTx::FieldPosX() const {
  if (!m_document || !m_document->FieldCurrent()) return 0;
  QTextCursor curseur(QTextEdit::document());
  // FieldStart() counts from 1 and cursors from 0. cursorRect is relative to the viewport, so the
  // scroll value is added back: 20 on screen with 300 scrolled gives 320.
  curseur.setPosition(m_document->FieldStart() - 1);
  return cursorRect(curseur).x() + horizontalScrollBar()->value();
}

int EditeurTx::FieldPosY() const {
  if (!m_document || !m_document->FieldCurrent()) return 0;
  QTextCursor curseur(QTextEdit::document());
  curseur.setPosition(m_document->FieldStart() - 1);
  return cursorRect(curseur).y() + verticalScrollBar()->value();
}

int EditeurTx::ScrollPosX() const { return horizontalScrollBar()->value(); }
int EditeurTx::ScrollPosY() const { return verticalScrollBar()->value(); }

// 16 hides the marks and any other value shows them. The other flags of the text option are kept,
// and the value is remembered for the next part shown.
void EditeurTx::SetPermanentControlChars(int marques) {
  m_marques = marques;
  QTextOption option = QTextEdit::document()->defaultTextOption();
  QTextOption::Flags drapeaux = option.flags();
  const QTextOption::Flags toutes = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
                                    QTextOption::ShowDocumentTerminator;
  if (marques == 16) drapeaux &= ~toutes;
  else drapeaux |= toutes;
  option.setFlags(drapeaux);
  QTextEdit::document()->setDefaultTextOption(option);
}

// The zoom lays the shown part out for a device of a scaled resolution:
// text, pictures and spacing grow together on screen, and the document itself
// (its fonts, what is saved and printed) stays as it is.
void EditeurTx::SetZoomFactor(int pourcent) {
  m_zoom = std::clamp(pourcent, 10, 400);
  AppliquerZoom();
  // The wrap width in pixels includes the zoom, so it has to follow each change of it.
  AjusterLargeurTexte();
}

void EditeurTx::AppliquerZoom() {
  QTextDocument* document = QTextEdit::document();
  if (m_zoom == 100) {
    document->documentLayout()->setPaintDevice(nullptr);
  } else {
    // Converts dots per inch to dots per metre: 96 dpi at 150 % is 144 dpi, and 144 / 0.0254 gives
    // 5669.
    const int pointsParMetre = qRound(logicalDpiY() * m_zoom / 100.0 / 0.0254);
    // One pixel is enough, as only the image's resolution matters. It is a member because the
    // layout keeps a pointer to it and would otherwise be left with a dead one.
    m_surfaceZoom = QImage(1, 1, QImage::Format_RGB32);
    m_surfaceZoom.setDotsPerMeterX(pointsParMetre);
    m_surfaceZoom.setDotsPerMeterY(pointsParMetre);
    document->documentLayout()->setPaintDevice(&m_surfaceZoom);
  }
  // Marks the whole text as changed, so that the lines laid out for the former resolution are
  // computed again.
  document->markContentsDirty(0, document->characterCount());
  viewport()->update();
}

void EditeurTx::SetLargeurDePage(bool active) {
  m_largeurDePage = active;
  AjusterLargeurTexte();
}

// Wraps lines at the printed text width when page width is on, otherwise at the widget's edge.
void EditeurTx::AjusterLargeurTexte() {
  if (!m_largeurDePage || !m_document) {
    setLineWrapMode(QTextEdit::WidgetWidth);
    return;
  }
  // At least 567 twips (10 mm) remain, so margins wider than the page cannot give a zero or
  // negative width.
  const double twips = std::max(567.0, m_document->PageWidth - m_document->PageMarginL - m_document->PageMarginR);
  const double zoom = m_zoom / 100.0;
  // The document's own margin stands on both sides of the text.
  const int pixels = qRound(twips / 15 * zoom + 2 * QTextEdit::document()->documentMargin() * zoom);
  setLineWrapMode(QTextEdit::FixedPixelWidth);
  setLineWrapColumnOrWidth(pixels);
}

// 1 is the arrow, 11 the wait cursor and any other value the text beam. It is set on the viewport,
// the widget the mouse is really over.
void EditeurTx::SetMousePointer(int pointeur) {
  m_pointeur = pointeur;
  switch (pointeur) {
    case 1:
      viewport()->setCursor(Qt::ArrowCursor);
      break;
    case 11:
      viewport()->setCursor(Qt::WaitCursor);
      break;
    default:
      viewport()->setCursor(Qt::IBeamCursor);
      break;
  }
}

void EditeurTx::SetTableGridLines(bool visibles) {
  m_grille = visibles;
  viewport()->update();
}

int EditeurTx::LigneCourante() const { return textCursor().blockNumber(); }

// Covers the whole paragraph with all its wrapped lines, in viewport coordinates; empty when there
// is no paragraph of that number.
QRect EditeurTx::GetLineRect(int ligne) const {
  const QTextBlock bloc = QTextEdit::document()->findBlockByNumber(ligne);
  if (!bloc.isValid()) return {};
  const QRectF cadre = QTextEdit::document()->documentLayout()->blockBoundingRect(bloc);
  return cadre.toAlignedRect().translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void EditeurTx::SetScrollPosY(int pixels) { verticalScrollBar()->setValue(pixels); }

void EditeurTx::paintEvent(QPaintEvent* evenement) {
  QTextEdit::paintEvent(evenement);
  // Opened only after the base class has finished, since a widget takes one active painter at a
  // time; the borders and grid therefore lie over the text.
  QPainter peintre(viewport());
  const QPoint defilement(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // From here on drawing uses document coordinates. The exposed rectangle is moved the opposite
  // way below, so that both speak of the same place.
  peintre.translate(-defilement);
  // The document's pixels are the screen's: 15 twips each.
  BorduresParagraphesTx::Peindre(peintre, *QTextEdit::document(), QRectF(evenement->rect().translated(defilement)), 15);
  if (!m_grille) return;
  peintre.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
  for (const QRectF& cellule : RectanglesGrille()) peintre.drawRect(cellule);
}

QList<QRectF> EditeurTx::RectanglesGrille() const {
  QList<QRectF> rectangles;
  QAbstractTextDocumentLayout* disposition = QTextEdit::document()->documentLayout();
  // A std::function because the lambda calls itself, to any depth of nested tables.
  std::function<void(QTextFrame*)> parcourir = [&](QTextFrame* parent) {
    for (QTextFrame* cadre : parent->childFrames()) {
      if (auto* table = qobject_cast<QTextTable*>(cadre)) AjouterCellules(*table, *disposition, rectangles);
      // A table held in a cell is a child frame of its table.
      parcourir(cadre);
    }
  };
  parcourir(QTextEdit::document()->rootFrame());
  return rectangles;
}

// Works in two passes: the first gathers the edges of each row and column from the content of the
// cells, the second joins these edges into one rectangle per cell.
void EditeurTx::AjouterCellules(QTextTable& table, QAbstractTextDocumentLayout& disposition, QList<QRectF>& rectangles) {
  // The bounds of each row and column, from the blocks of their cells and
  // the tables they hold. The block that follows a table inside a cell is
  // laid out wider than the cell: no rectangle runs past the next column
  // nor past its own table.
  const QRectF cadreTable = disposition.frameBoundingRect(&table);
  const double marge = table.format().cellPadding();
  // Tops and lefts start huge and bottoms and rights hugely negative, so the first cell measured
  // replaces them; 1e9 left in place means no cell starts in that row or column.
  std::vector<double> haut(table.rows(), 1e9), bas(table.rows(), -1e9);
  std::vector<double> gauche(table.columns(), 1e9), droite(table.columns(), -1e9);
  for (int l = 0; l < table.rows(); ++l) {
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cellule = table.cellAt(l, c);
      // A merged cell is returned for every grid place it covers; it is measured only at its
      // top-left one.
      if (cellule.row() != l || cellule.column() != c) continue;
      QRectF zone;
      for (auto it = cellule.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* interieur = it.currentFrame())
          zone |= disposition.frameBoundingRect(interieur);
        else if (it.currentBlock().isValid())
          zone |= disposition.blockBoundingRect(it.currentBlock());
      }
      haut[l] = std::min(haut[l], zone.top() - marge);
      // A spanning cell sets the top of its first row but the bottom of its last: starting at row
      // 1 with a span of 2, it feeds haut[1] and bas[2].
      bas[l + cellule.rowSpan() - 1] = std::max(bas[l + cellule.rowSpan() - 1], zone.bottom() + marge);
      gauche[c] = std::min(gauche[c], zone.left() - marge);
      droite[c + cellule.columnSpan() - 1] = std::max(droite[c + cellule.columnSpan() - 1], zone.right() + marge);
    }
  }
  for (int c = 0; c + 1 < table.columns(); ++c)
    if (gauche[c + 1] < 1e9) droite[c] = std::min(droite[c], gauche[c + 1]);
  // A held table's frame reaches past its last row by its own margin.
  for (int l = 0; l + 1 < table.rows(); ++l)
    if (haut[l + 1] < 1e9) bas[l] = std::min(bas[l], haut[l + 1]);
  for (int l = 0; l < table.rows(); ++l) {
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cellule = table.cellAt(l, c);
      if (cellule.row() != l || cellule.column() != c) continue;
      const int l2 = l + cellule.rowSpan() - 1, c2 = c + cellule.columnSpan() - 1;
      // Trimming to the next row or column can leave the edges the wrong way round; such a cell
      // gets no rectangle.
      if (haut[l] > bas[l2] || gauche[c] > droite[c2]) continue;
      const QRectF rectangle = QRectF(QPointF(gauche[c], haut[l]), QPointF(droite[c2], bas[l2])).intersected(cadreTable);
      if (!rectangle.isEmpty()) rectangles << rectangle;
    }
  }
}

// --- Headers and footers entered by a click ---------------------------------------

namespace {

// Page order of the parts: headers, the text, footers.
constexpr int kOrdrePage[] = {Tx::EntetePremiere, Tx::Entete,      Tx::EntetePaire, Tx::PartiePrincipale,
                              Tx::PiedPremiere,   Tx::PiedDePage, Tx::PiedPaire};

}  // namespace

// Zones make sense only when the style asks for them and there is at least one part besides the
// one being edited.
bool EditeurTx::ModeEntetes() const {
  return m_document && m_document->HeaderFooterStyle() == 1 && m_document->Parties().size() > 1;
}

QString EditeurTx::LibellePartie(int partie) {
  switch (partie) {
    case Tx::Entete:
      return QStringLiteral("En-tête");
    case Tx::EntetePremiere:
      return QStringLiteral("En-tête de la première page");
    case Tx::EntetePaire:
      return QStringLiteral("En-tête des pages paires");
    case Tx::PiedDePage:
      return QStringLiteral("Pied de page");
    case Tx::PiedPremiere:
      return QStringLiteral("Pied de la première page");
    case Tx::PiedPaire:
      return QStringLiteral("Pied des pages paires");
    default:
      return QStringLiteral("Corps du texte");
  }
}

// Sorts by place on the page instead of by part number: {0, 1, 4} becomes {1, 0, 4}, header, text,
// footer. Unlisted numbers are dropped.
std::vector<int> EditeurTx::OrdrePage(const std::vector<int>& parties) {
  std::vector<int> ordre;
  for (const int partie : kOrdrePage)
    if (std::find(parties.begin(), parties.end(), partie) != parties.end()) ordre.push_back(partie);
  return ordre;
}

void EditeurTx::ActiverPartie(int partie, int position) {
  if (!m_document || !m_document->HeaderFooterActivate(partie)) return;
  if (position >= 0) {
    // Activating the part has already run montrer through the signal, so this is the new part's
    // document. A negative position leaves the caret the document had.
    QTextCursor curseur(QTextEdit::document());
    // characterCount() includes the final paragraph end, so the last caret position is one less;
    // an empty part counts 1 and gives 0.
    curseur.setPosition(std::clamp(position, 0, QTextEdit::document()->characterCount() - 1));
    setTextCursor(curseur);
  }
  setFocus(Qt::MouseFocusReason);
}

// Null for the active part, which has no zone, and for all parts when no zones are shown.
ZonePartieTx* EditeurTx::Zone(int partie) const {
  for (ZonePartieTx* zone : m_zones)
    if (zone->Partie() == partie) return zone;
  return nullptr;
}

// The zones are made again when the parts or the active one change; a zone
// clicked is deleted once its click is over.
void EditeurTx::DisposerParties() {
  for (ZonePartieTx* zone : m_zones) {
    // Deletion waits for the event loop; hiding at once keeps the old zone from standing over its
    // replacement.
    zone->hide();
    zone->deleteLater();
  }
  m_zones.clear();
  if (!ModeEntetes()) {
    setViewportMargins(0, 0, 0, 0);
    if (m_legende) m_legende->hide();
    return;
  }
  if (!m_legende) {
    m_legende = new QLabel(this);
    m_legende->setObjectName(QStringLiteral("PartieActive"));
    m_legende->setStyleSheet(
        QStringLiteral("background: rgb(27, 63, 115); color: white; font-weight: bold; padding-left: 6px;"));
  }
  m_legende->setText(LibellePartie(m_document->PartieActive()));
  m_legende->show();
  for (const int partie : OrdrePage(m_document->Parties())) {
    if (partie == m_document->PartieActive()) continue;
    auto* zone = new ZonePartieTx(*this, partie);
    // The zone is the connection's context, so the link goes when the zone is deleted.
    if (QTextDocument* texte = m_document->Document(partie))
      connect(texte, &QTextDocument::contentsChanged, zone, qOverload<>(&QWidget::update));
    m_zones.push_back(zone);
  }
  // A null event means lay out only: the base class is skipped because the widget's size has not
  // changed.
  resizeEvent(nullptr);
}

// Shares the height between the zones and the active part, reserves their room as viewport
// margins, then places the zones and the caption in it.
void EditeurTx::resizeEvent(QResizeEvent* evenement) {
  if (evenement) QTextEdit::resizeEvent(evenement);
  if (!ModeEntetes() || !m_legende) return;
  const QRect cadre = contentsRect();
  // The scroll bar's width is left out so that the zones do not cover it.
  const int largeur = cadre.width() - (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
  const int active = m_document->PartieActive();
  const std::vector<int> ordre = OrdrePage(m_document->Parties());
  const auto rang = [&ordre](int partie) { return std::find(ordre.begin(), ordre.end(), partie) - ordre.begin(); };
  std::vector<int> hauteurs;
  int total = 0;
  for (ZonePartieTx* zone : m_zones) {
    // The body, when it is not the active part, asks for a quarter of the height; a header or
    // footer asks for what it needs, up to a fifth.
    const int voulue = zone->Partie() == Tx::PartiePrincipale ? cadre.height() / 4
                                                               : std::min(zone->HauteurVoulue(largeur), cadre.height() / 5);
    hauteurs.push_back(voulue);
    total += voulue;
  }
  const int legende = ZonePartieTx::HauteurLegende() + 4;
  // The active part keeps at least a third of the height.
  const int place = std::max(0, cadre.height() * 2 / 3 - legende);
  // Too tall zones shrink in proportion: with 376 pixels for a total of 470, a zone of 120 gets
  // 96. Multiplying before dividing keeps the integer result from falling to 0.
  if (total > place && total > 0)
    for (int& h : hauteurs) h = h * place / total;
  // The top margin starts with the caption's height, because the caption stands between the upper
  // zones and the text.
  int haut = legende, bas = 0;
  for (size_t k = 0; k < m_zones.size(); ++k)
    (rang(m_zones[k]->Partie()) < rang(active) ? haut : bas) += hauteurs[k];
  setViewportMargins(0, haut, 0, bas);
  int y = cadre.top();
  // QRect::bottom() is the last row inside, hence the + 1. Lower zones stack downwards from here
  // and end at the frame's edge.
  int yBas = cadre.bottom() + 1 - bas;
  for (size_t k = 0; k < m_zones.size(); ++k) {
    ZonePartieTx* zone = m_zones[k];
    if (rang(zone->Partie()) < rang(active)) {
      zone->setGeometry(cadre.left(), y, largeur, hauteurs[k]);
      y += hauteurs[k];
    } else {
      zone->setGeometry(cadre.left(), yBas, largeur, hauteurs[k]);
      yBas += hauteurs[k];
    }
    zone->show();
    zone->raise();
  }
  // y now lies under the last upper zone, so the caption fills the rest of the top margin,
  // directly above the text.
  m_legende->setGeometry(cadre.left(), y, largeur, legende);
  m_legende->raise();
}
