#pragma once
// The reading of a workbook's first sheet into the import screen's preview:
// its column count, the row of its headers and its first 28 rows, each cell
// followed by ";". The sheet comes from the workbook reader (a Feuille);
// this reads only the cells it needs, never the whole sheet.

#include "import/EtatReprise.h"

#include <QString>

namespace Reprise {

// A sheet's cells by row and column, both from 1: the text of the cell's
// raw value with its outer blanks removed, "" for an empty cell or one
// beyond the sheet.
class Feuille {
 public:
  virtual ~Feuille() = default;
  virtual QString Cellule(int ligne, int colonne) const = 0;
  // The column of the row's last non-empty cell, 0 for an empty row. By
  // default the row's cells are read up to the widest sheet.
  virtual int DerniereColonne(int ligne) const;
};

// The message of a workbook that the reader cannot open.
QString MessageClasseurIllisible();

// LireFeuilleExcel on an open sheet: LigneEnteteExcel when a header row is
// found among rows 1 to 27 (a row with two keyword cells, read to its last
// cell); NbCols (unless chosen by hand) one more than the last used column of
// the rows from the header row (or row 1) to row 28, so that a title above
// the headers or a merged header cell loses no column, 10 when the rows use
// fewer than 2 columns; the preview of those rows, Separateur ";".
void LireFeuille(EtatReprise& etat, const Feuille& feuille);

// The workbook named in Fic read through the office suite (Classeur):
// deletes the company-name cache first, then LireFeuille on its first
// sheet. The message of MessageClasseurIllisible when the workbook cannot
// be read (the state is then unchanged).
QString LireFeuilleExcel(EtatReprise& etat);

}  // namespace Reprise
