/*
 * Sends real key presses, mouse clicks and clipboard commands to the editor, then checks the
 * document behind it. The two share one caret and one text, so a test may place the caret on
 * either side and read the result on the other. Most of the cases turn on one locked merge field,
 * which must be kept whole or removed whole; the last two are about tables, for the Tab key and
 * for the grid drawn around cells.
 */
#include "commun/EnvironnementTest.h"
#include "Frappe.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextTable>

namespace {

class EditeurTxTest : public EnvironnementTest {
 protected:
  // The text has two spaces after "Cher" and the field goes between them, at 5. The calls that
  // follow the insertion act on it because it is then the current field.
  void SetUp() override {
    EnvironnementTest::SetUp();
    editeur.resize(600, 300);
    editeur.Attacher(&tx);
    tx.SetText(QStringLiteral("Cher  ,"));
    tx.SetSelStart(5);
    tx.FieldInsert(QStringLiteral("[nom]"));
    tx.SetFieldData(QStringLiteral("nom"));
    tx.SetFieldChangeable(false);
    // "Cher [nom] ,": the field covers positions 5 to 9.
  }
  // Moves the caret through the widget, as a user would. With fin given, debut is the anchor and
  // the range up to fin, not included, is selected.
  void Curseur(int debut, int fin = -1) {
    QTextCursor c = editeur.textCursor();
    c.setPosition(debut);
    if (fin >= 0) c.setPosition(fin, QTextCursor::KeepAnchor);
    editeur.setTextCursor(c);
  }
  DocumentTx tx;
  EditeurTx editeur;
};

TEST_F(EditeurTxTest, LaSaisieDansUnChampEstRefusee) {
  // Between "n" and "o", so both Backspace and Delete would take a character of the field.
  Curseur(7);
  QTest::keyClicks(&editeur, QStringLiteral("x"));
  QTest::keyClick(&editeur, Qt::Key_Backspace);
  QTest::keyClick(&editeur, Qt::Key_Delete);
  QTest::keyClick(&editeur, Qt::Key_Return);
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher [nom] ,"));
  // Over part of the field: neither typing, nor cutting, nor pasting.
  // A word deleted at once would take part of the field.
  Curseur(10);
  QTest::keyClick(&editeur, Qt::Key_Backspace, Qt::ControlModifier);
  Curseur(5);
  QTest::keyClick(&editeur, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher [nom] ,"));
  // Takes "r", the space and the first two characters of the field: a selection that only overlaps
  // it is refused as a whole, and even the plain characters stay.
  Curseur(3, 7);
  QTest::keyClicks(&editeur, QStringLiteral("y"));
  editeur.Clip(1);
  // The clipboard is filled by hand, so that the paste has something to insert and its refusal
  // means something.
  QApplication::clipboard()->setText(QStringLiteral("collé"));
  editeur.Clip(3);
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher [nom] ,"));
}

TEST_F(EditeurTxTest, SaisieAuBordDuChampHorsDuChamp) {
  Curseur(10);
  QTest::keyClicks(&editeur, QStringLiteral("!"));
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher [nom]! ,"));
  ASSERT_EQ(tx.Champs().size(), 1u);
  // Here fin is the position just after the "]", so a field of five characters from 5 ends at 10.
  // Typing at that edge must not stretch it.
  EXPECT_EQ(tx.Champs().front().fin, 10) << "the typed text stays outside";
  Curseur(5);
  QTest::keyClicks(&editeur, QStringLiteral("M. "));
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher M. [nom]! ,"));
  // Typing at the front edge pushes the field along by the three characters of "M. ".
  EXPECT_EQ(tx.Champs().front().debut, 8);
}

TEST_F(EditeurTxTest, UnChampEntierSeSupprime) {
  // Backspace right after the field takes it whole.
  Curseur(10);
  QTest::keyClick(&editeur, Qt::Key_Backspace);
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher  ,"));
  EXPECT_TRUE(tx.Champs().empty());
  editeur.undo();
  // The undo must bring back the field itself, not just its five characters as plain text.
  ASSERT_EQ(tx.Champs().size(), 1u);
  // A selection holding the whole field can go.
  Curseur(4, 11);
  QTest::keyClick(&editeur, Qt::Key_Delete);
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher,"));
}

// The whole field is copied and pasted at 12, the end of the text. The characters arrive, but the
// count stays at one: a pasted copy is plain text.
TEST_F(EditeurTxTest, LeCollageNeCreePasDeChamp) {
  Curseur(5, 10);
  editeur.Clip(2);
  Curseur(12);
  editeur.Clip(3);
  EXPECT_EQ(tx.Text(), QStringLiteral("Cher [nom] ,[nom]"));
  EXPECT_EQ(tx.Champs().size(), 1u);
}

TEST_F(EditeurTxTest, EvenementsDuChamp) {
  editeur.show();
  QSignalSpy clics(&editeur, &EditeurTx::FieldClicked);
  QSignalSpy sorties(&editeur, &EditeurTx::FieldLeft);
  QSignalSpy clicsSimples(&editeur, &EditeurTx::Click);
  QTextCursor dans(editeur.document());
  dans.setPosition(7);
  // The click goes two pixels right of the caret at 7, within the field, in the viewport
  // coordinates that cursorRect gives.
  const QPoint point = editeur.cursorRect(dans).center() + QPoint(2, 0);
  QTest::mouseClick(editeur.viewport(), Qt::LeftButton, {}, point);
  ASSERT_EQ(clics.size(), 1);
  EXPECT_EQ(clics.first().first().toInt(), tx.Champs().front().id);
  EXPECT_EQ(clicsSimples.size(), 1);
  // Putting the caret outside the field, without a click, is enough to send FieldLeft.
  Curseur(1);
  EXPECT_EQ(sorties.size(), 1);
  // Moving the caret left no selection, so there is nothing to copy.
  EXPECT_TRUE(editeur.CanCopy() == false);
}

TEST_F(EditeurTxTest, LEditeurSuitLaPartieActive) {
  tx.HeaderFooter(Tx::Entete, true);
  tx.HeaderFooterActivate(Tx::Entete);
  // Activating a part swaps the document the widget shows, so the keys typed next go to the
  // header.
  EXPECT_EQ(editeur.document(), tx.Document(Tx::Entete));
  QTest::keyClicks(&editeur, QStringLiteral("Entete"));
  EXPECT_EQ(tx.Text(), QStringLiteral("Entete"));
  EXPECT_EQ(tx.SelStart(), 6) << "the caret is shared";
}

// Tab goes from cell to cell, row after row, Shift+Tab back; it types no
// tab in a table, and one outside.
TEST_F(EditeurTxTest, TabulationDeCelluleEnCellule) {
  tx.SetText(QStringLiteral("Tarifs"));
  tx.SetSelStart(-1);
  ASSERT_TRUE(tx.TableInsert(2, 3));
  QTextTable* table = tx.TableParId(tx.TableAtInputPos());
  ASSERT_NE(table, nullptr);
  editeur.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
  Taper(&editeur, QStringLiteral("été"));
  QTest::keyClick(&editeur, Qt::Key_Tab);
  Taper(&editeur, QStringLiteral("l'hiver"));
  QTest::keyClick(&editeur, Qt::Key_Tab);
  // The second Tab goes to (0,2), where nothing is typed yet, and the third wraps to (1,0). The
  // Backtab then returns to (0,2), which receives "fin".
  QTest::keyClick(&editeur, Qt::Key_Tab);  // to the next row
  Taper(&editeur, QStringLiteral("« x »"));
  QTest::keyClick(&editeur, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClicks(&editeur, QStringLiteral("fin"));
  // From the last cell the caret stays.
  editeur.setTextCursor(table->cellAt(1, 2).firstCursorPosition());
  QTest::keyClick(&editeur, Qt::Key_Tab);
  QTest::keyClicks(&editeur, QStringLiteral("z"));
  // Reads one cell by selecting from its first to its last caret position, so that a text typed
  // into the wrong cell shows up.
  const auto texte = [table](int l, int c) {
    QTextCursor cellule = table->cellAt(l, c).firstCursorPosition();
    cellule.setPosition(table->cellAt(l, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cellule.selectedText();
  };
  EXPECT_EQ(texte(0, 0), QStringLiteral("été"));
  EXPECT_EQ(texte(0, 1), QStringLiteral("l'hiver"));
  EXPECT_EQ(texte(0, 2), QStringLiteral("fin"));
  EXPECT_EQ(texte(1, 0), QStringLiteral("« x »"));
  EXPECT_EQ(texte(1, 2), QStringLiteral("z"));
  EXPECT_FALSE(tx.Document()->toPlainText().contains(u'\t'));
  // Out of the table a tab is typed.
  tx.SetSelStart(3);
  QTest::keyClick(&editeur, Qt::Key_Tab);
  EXPECT_TRUE(tx.Document()->toPlainText().startsWith(QStringLiteral("Tar\tifs")));
}

// The dotted grid: one rectangle per cell, a table held in a cell gets its
// own, and no rectangle runs past its cell or its table.
TEST_F(EditeurTxTest, LaGrilleSuitLesTablesImbriquees) {
  editeur.show();
  tx.SetText(QStringLiteral("Tarifs d'été"));
  tx.SetSelStart(-1);
  ASSERT_TRUE(tx.TableInsert(2, 2));
  QTextTable* table = tx.TableParId(tx.TableAtInputPos());
  ASSERT_NE(table, nullptr);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("« Offre »"));
  QTextCursor dans = table->cellAt(0, 1).firstCursorPosition();
  dans.insertText(QStringLiteral("Détail"));
  // Starts a new paragraph, so that the inner table comes below "Détail" and makes this cell
  // taller than its neighbour.
  dans.insertBlock();
  QTextTableFormat format;
  format.setCellPadding(2);
  QTextTable* imbriquee = dans.insertTable(2, 2, format);
  imbriquee->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("l'été"));
  imbriquee->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Œuvre 100 %"));
  table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("fin"));
  // Lets the pending events run before the geometry is read.
  QApplication::processEvents();

  // The outer cells come first, row by row, then those of the inner table: 0 to 3 are (0,0),
  // (0,1), (1,0) and (1,1), and 4 to 7 lie inside rectangle 1. The checks below rely on this
  // order.
  const QList<QRectF> grille = editeur.RectanglesGrille();
  ASSERT_EQ(grille.size(), 8) << "four cells and the four of the table inside";
  QAbstractTextDocumentLayout* disposition = tx.Document()->documentLayout();
  const QRectF dehors = disposition->frameBoundingRect(table);
  const QRectF dedans = disposition->frameBoundingRect(imbriquee);
  // Allows one unit on each side, so that rounding or a shared border does not count as running
  // over.
  const auto contient = [](const QRectF& grand, const QRectF& petit) {
    return grand.adjusted(-1, -1, 1, 1).contains(petit);
  };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(contient(dehors, grille[i])) << i;
  EXPECT_TRUE(grille[1].left() <= dedans.left() && grille[1].right() >= dedans.right()) << "the cell holds its table";
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(contient(grille[1], grille[i])) << i;
  EXPECT_LE(grille[1].right(), grille[0].right() + grille[1].width()) << "no wider than its column";
  // Rectangle 3 is the cell right below rectangle 1, in the same column.
  EXPECT_LE(grille[1].bottom(), grille[3].top() + 1) << "not into the next row";
  EXPECT_LE(grille[0].right(), grille[1].left() + 1) << "not into the next column";
  // The left cell holds one short line, yet it must reach down as far as the cell with the inner
  // table.
  EXPECT_DOUBLE_EQ(grille[0].bottom(), grille[1].bottom()) << "one row, one height";
}

}  // namespace
