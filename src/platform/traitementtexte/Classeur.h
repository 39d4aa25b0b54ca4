#pragma once
// Reading a workbook (.xls, .xlsx, .ods... the first sheet only) through the
// office suite run without a window: the suite writes the first sheet as a
// CSV file in a folder of our own, and this reads that file into cells. The
// workbook itself is never written to, and may be open in another program.
//
// A cell's text is the form a French system gives its raw value: a text
// cell as it is (outer blanks removed, line breaks kept); a number with ","
// as the decimal point and at most 15 significant digits ("1234,5",
// "1,5E+15"); a date, a date-time or a time as its serial number ("45292",
// "45292,5", "0,5"); "Vrai" / "Faux"; an error as its text ("#N/A"); an
// empty cell, a cell beyond the sheet or covered by a merge as "".

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Classeur {
 public:
  // False for a missing file, a file the suite cannot read as a workbook
  // (an encrypted one too), a suite that is missing or fails. The conversion
  // of the last file opened is kept: opening the same unchanged file again
  // (same path, size and modification time) does not convert it again.
  bool Ouvrir(const QString& chemin);
  // Rows and columns from 1; any coordinates.
  QString Cellule(int ligne, int colonne) const;
  int DerniereLigne() const;
  // The column of the row's last non-empty cell, 0 for an empty row.
  int DerniereColonne(int ligne) const;
  void Fermer();

  // How long the suite may take, and what the conversion writes: for tests.
  static inline int s_delaiMs = 180000;
  // The runs of the suite so far.
  static inline int s_conversions = 0;
  static QString Format();
  static QStringList Variables();

  // The cells of a CSV text written by the suite (";" between cells, '"'
  // around texts, doubled quotes, line breaks inside quotes): quoted cells
  // are texts, the others values turned by Valeur.
  static QList<QStringList> LireCsv(const QString& texte);
  // One unquoted cell of the suite's CSV in the French form above. A form
  // the reading does not know is kept as written.
  static QString Valeur(const QString& brut);

  struct Cellules;

 private:
  std::shared_ptr<const Cellules> m_cellules;
};
