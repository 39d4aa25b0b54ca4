// The tables of a word-processor document: QTextTable frames of the active
// part, reached at the caret.

#include "platform/traitementtexte/DocumentTx.h"

#include <QTextDocumentFragment>
#include <QTextTable>
#include <algorithm>

namespace {

// A table's id is its object index plus one, so that 0 stays "no table".
int IdDe(const QTextTable* table) { return table ? table->objectIndex() + 1 : 0; }

// The columns share the width equally, as percentages of a table that fills the width it is given:
// 4 columns get 25 each. The format holds one constraint per column, so colonnes must be the count
// the table is created with.
QTextTableFormat FormatParDefaut(int colonnes) {
  QTextTableFormat format;
  format.setBorder(0);
  format.setCellPadding(3);
  format.setCellSpacing(0);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QList<QTextLength> largeurs;
  for (int k = 0; k < colonnes; ++k) largeurs << QTextLength(QTextLength::PercentageLength, 100.0 / colonnes);
  format.setColumnWidthConstraints(largeurs);
  return format;
}

// Column widths follow a change of the number of columns.
void RepartirColonnes(QTextTable* table) {
  QTextTableFormat format = table->format();
  // A table without width constraints is left to Qt's automatic layout. For the others the old
  // proportions are dropped: 50, 25 and 25 become four times 25 after one insertion. Call this
  // after the columns have changed, since it reads the new count from the table.
  if (format.columnWidthConstraints().isEmpty()) return;
  QList<QTextLength> largeurs;
  for (int k = 0; k < table->columns(); ++k) largeurs << QTextLength(QTextLength::PercentageLength, 100.0 / table->columns());
  format.setColumnWidthConstraints(largeurs);
  table->setFormat(format);
}

// Copies the content of a cell into another, of the same or another table.
void CopierCellule(const QTextTableCell& source, const QTextTableCell& cible) {
  // The selection runs from the start to the end of the cell's content, so it carries text and
  // formats but not the cell itself. An empty cell gives no selection and leaves the target as it
  // is. The fragment is inserted, not substituted: text already in the target would stay behind
  // it.
  QTextCursor lecture = source.firstCursorPosition();
  lecture.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  if (!lecture.hasSelection()) return;
  QTextCursor ecriture = cible.firstCursorPosition();
  ecriture.insertFragment(lecture.selection());
}

}  // namespace

// Reverses IdDe: id 3 is object 2 of the active document. Lists and frames are numbered in the
// same series, so the cast turns the id of another kind of object into null, which callers must
// test. An id means nothing in another document.
QTextTable* DocumentTx::TableParId(int id) const {
  if (id <= 0) return nullptr;
  return qobject_cast<QTextTable*>(DocumentActif()->object(id - 1));
}

// Only the direct children of the root frame are looked at, so a table held in a cell is not
// counted.
int DocumentTx::NombreTables() const {
  int nombre = 0;
  QTextDocument* document = DocumentActif();
  for (QTextFrame* cadre : document->rootFrame()->childFrames()) {
    if (qobject_cast<QTextTable*>(cadre)) ++nombre;
  }
  return nombre;
}

int DocumentTx::TableAtInputPos() const { return IdDe(m_curseur.currentTable()); }

// Rows are counted from 1 for the caller, and 0 means the caret is in no table. In a merged cell
// the answer is its first row: a cell covering rows 2 and 3 gives 2 wherever the caret stands in
// it.
int DocumentTx::TableRowAtInputPos() const {
  const QTextTable* table = m_curseur.currentTable();
  return table ? table->cellAt(m_curseur).row() + 1 : 0;
}

int DocumentTx::TableColAtInputPos() const {
  const QTextTable* table = m_curseur.currentTable();
  return table ? table->cellAt(m_curseur).column() + 1 : 0;
}

// Nested tables cannot be stored: a table goes only into the text.
bool DocumentTx::TableCanInsert() const { return !m_curseur.currentTable() && !ChampAutourDe(m_curseur.position()); }
bool DocumentTx::TableCanInsertColumn() const { return m_curseur.currentTable() != nullptr; }
bool DocumentTx::TableCanInsertLines() const { return m_curseur.currentTable() != nullptr; }
bool DocumentTx::TableCanDeleteLines() const { return m_curseur.currentTable() != nullptr; }

// The last column goes with the table itself ("Supprimer > Tableau").
bool DocumentTx::TableCanDeleteColumn() const {
  const QTextTable* table = m_curseur.currentTable();
  return table && table->columns() > 1;
}

// The selection must span cells; text selected inside one cell is not enough. The product counts
// grid positions, so 2 rows by 1 column gives 2 and can be merged.
bool DocumentTx::TableCanMergeCells() const {
  if (!m_curseur.currentTable() || !m_curseur.hasComplexSelection()) return false;
  int ligne, lignes, colonne, colonnes;
  m_curseur.selectedTableCells(&ligne, &lignes, &colonne, &colonnes);
  return lignes * colonnes > 1;
}

bool DocumentTx::TableCanSplitCells() const {
  const QTextTable* table = m_curseur.currentTable();
  if (!table) return false;
  const QTextTableCell cellule = table->cellAt(m_curseur);
  return cellule.rowSpan() > 1 || cellule.columnSpan() > 1;
}

bool DocumentTx::TableCanSplit() const {
  const QTextTable* table = m_curseur.currentTable();
  return table && table->rows() > 1;
}

// The size limits and TableCanInsert are checked before anything is touched, so a refusal leaves
// the text and the selection alone. The edit block makes the removal, the new paragraph and the
// table a single undo step.
bool DocumentTx::TableInsert(int lignes, int colonnes) {
  if (lignes < 1 || colonnes < 1 || lignes > 500 || colonnes > 63 || !TableCanInsert()) return false;
  m_curseur.beginEditBlock();
  // A table never shares a paragraph with text.
  if (m_curseur.hasSelection()) m_curseur.removeSelectedText();
  // With the caret between "ab" and "cd", this leaves "ab" in its own paragraph and the table goes
  // in front of "cd".
  if (!m_curseur.atBlockStart()) m_curseur.insertBlock();
  QTextTable* table = m_curseur.insertTable(lignes, colonnes, FormatParDefaut(colonnes));
  m_curseur.endEditBlock();
  m_curseur = table->cellAt(0, 0).firstCursorPosition();
  Q_EMIT CurseurDefini();
  return true;
}

// Position 1 inserts before the caret's cell and 2 after it. The span is added so that the new
// column lands beyond a merged cell and not inside it: a cell at column 2 spanning 3 columns gives
// index 5.
bool DocumentTx::TableInsertColumn(int position) {
  QTextTable* table = m_curseur.currentTable();
  if (!table || (position != 1 && position != 2)) return false;
  const QTextTableCell cellule = table->cellAt(m_curseur);
  const int colonne = position == 1 ? cellule.column() : cellule.column() + cellule.columnSpan();
  table->insertColumns(colonne, 1);
  RepartirColonnes(table);
  Q_EMIT CurseurDefini();
  return true;
}

// Works as TableInsertColumn does, with rows: below a cell at row 1 spanning 2 rows, the new rows
// start at index 3. Row heights are not constrained, so nothing has to be shared out again.
bool DocumentTx::TableInsertLines(int position, int lignes) {
  QTextTable* table = m_curseur.currentTable();
  if (!table || lignes < 1 || (position != 1 && position != 2)) return false;
  const QTextTableCell cellule = table->cellAt(m_curseur);
  const int ligne = position == 1 ? cellule.row() : cellule.row() + cellule.rowSpan();
  table->insertRows(ligne, lignes);
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableDelete(int id) {
  QTextTable* table = TableParId(id);
  if (!table) return false;
  QTextCursor curseur(DocumentActif());
  // A frame is enclosed by two marker characters just outside its first and last positions. Taking
  // in both removes the table itself; a selection of the content alone would only empty the cells.
  // The caret then stands where the table was.
  curseur.setPosition(table->firstPosition() - 1);
  curseur.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
  curseur.removeSelectedText();
  m_curseur = curseur;
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableDeleteColumn() {
  QTextTable* table = m_curseur.currentTable();
  // This check also covers the null table, so it must come before the first use of table.
  if (!TableCanDeleteColumn()) return false;
  int premiere = table->cellAt(m_curseur).column(), nombre = 1;
  if (m_curseur.hasComplexSelection()) {
    int ligne, lignes;
    m_curseur.selectedTableCells(&ligne, &lignes, &premiere, &nombre);
  }
  // Without a selection of cells this is one column, the caret's. A selection reaching over the
  // full width removes the whole table through TableDelete, which sets the caret and emits the
  // signal itself.
  if (nombre >= table->columns()) return TableDelete(IdDe(table));
  table->removeColumns(premiere, nombre);
  RepartirColonnes(table);
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableDeleteLines() {
  QTextTable* table = m_curseur.currentTable();
  if (!table) return false;
  int premiere = table->cellAt(m_curseur).row(), nombre = 1;
  if (m_curseur.hasComplexSelection()) {
    int colonne, colonnes;
    m_curseur.selectedTableCells(&premiere, &nombre, &colonne, &colonnes);
  }
  // Unlike columns, a single remaining row may be deleted: 1 >= 1, so the table goes with it.
  if (nombre >= table->rows()) return TableDelete(IdDe(table));
  table->removeRows(premiere, nombre);
  Q_EMIT CurseurDefini();
  return true;
}

// Rows and columns count from 1, and 0 stands for all of them. In a table of 3 columns, ligne 2
// with colonne 0 selects row index 1 from column 0 to column 2; 0 and 0 select the whole table.
bool DocumentTx::TableCellSelect(int id, int ligne, int colonne) {
  QTextTable* table = TableParId(id);
  if (!table || ligne < 0 || colonne < 0 || ligne > table->rows() || colonne > table->columns()) return false;
  const int premiereLigne = ligne == 0 ? 0 : ligne - 1;
  const int derniereLigne = ligne == 0 ? table->rows() - 1 : ligne - 1;
  const int premiereColonne = colonne == 0 ? 0 : colonne - 1;
  const int derniereColonne = colonne == 0 ? table->columns() - 1 : colonne - 1;
  // From the first cell's start to the last cell's end: across two cells
  // or more this is a selection of cells.
  QTextCursor curseur = table->cellAt(premiereLigne, premiereColonne).firstCursorPosition();
  curseur.setPosition(table->cellAt(derniereLigne, derniereColonne).lastCursorPosition().position(),
                      QTextCursor::KeepAnchor);
  m_curseur = curseur;
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableMergeCells() {
  if (!TableCanMergeCells()) return false;
  m_curseur.currentTable()->mergeCells(m_curseur);
  Q_EMIT CurseurDefini();
  return true;
}

bool DocumentTx::TableSplitCells() {
  if (!TableCanSplitCells()) return false;
  QTextTable* table = m_curseur.currentTable();
  const QTextTableCell cellule = table->cellAt(m_curseur);
  // The merged cell goes back to cells of one row and one column: a span of 2 rows by 3 columns
  // becomes six cells.
  table->splitCell(cellule.row(), cellule.column(), 1, 1);
  Q_EMIT CurseurDefini();
  return true;
}

// Cuts the table in two by building a second one below, copying the lower rows into it and then
// removing them from the first. Position 1 cuts above the caret's row, 2 below it. With 5 rows and
// the caret at row index 2, position 1 moves rows 2 to 4 and position 2 moves rows 3 and 4.
bool DocumentTx::TableSplit(int position) {
  QTextTable* table = m_curseur.currentTable();
  if (!TableCanSplit() || (position != 1 && position != 2)) return false;
  const int ligneCourante = table->cellAt(m_curseur).row();
  // The first row of the lower table.
  const int coupe = position == 1 ? ligneCourante : ligneCourante + 1;
  // A cut above the first row or below the last would leave one of the tables without rows.
  if (coupe <= 0 || coupe >= table->rows()) return false;
  const int lignes = table->rows() - coupe;
  const int colonnes = table->columns();
  m_curseur.beginEditBlock();
  QTextCursor apres(DocumentActif());
  // Just past the end marker of the table. The inserted paragraph stays between the two tables and
  // keeps them apart.
  apres.setPosition(table->lastPosition() + 1);
  apres.insertBlock();
  QTextTable* bas = apres.insertTable(lignes, colonnes, table->format());
  for (int l = 0; l < lignes; ++l) {
    for (int c = 0; c < colonnes; ++c) {
      const QTextTableCell source = table->cellAt(coupe + l, c);
      // At a position covered by a merged cell, cellAt returns that cell with its own first row
      // and column. The comparison lets each merged cell through once, at its top left corner; one
      // that starts above the cut is not copied.
      if (source.row() != coupe + l || source.column() != c) continue;
      bas->cellAt(l, c).setFormat(source.format());
      CopierCellule(source, bas->cellAt(l, c));
      // The span may not go past the last row of the lower table: at l = 1 of 3 rows, at most 2
      // rows remain.
      const int fusionLignes = std::min(source.rowSpan(), lignes - l);
      if (fusionLignes > 1 || source.columnSpan() > 1) bas->mergeCells(l, c, fusionLignes, source.columnSpan());
    }
  }
  // Only now, because the loop reads its source cells from these rows.
  table->removeRows(coupe, lignes);
  m_curseur.endEditBlock();
  m_curseur = bas->cellAt(0, 0).firstCursorPosition();
  // After a cut below the caret's row, the caret stays in the upper table, whose last row is now
  // the one it was in.
  if (position == 2) m_curseur = table->cellAt(table->rows() - 1, 0).firstCursorPosition();
  Q_EMIT CurseurDefini();
  return true;
}
