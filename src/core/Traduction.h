#pragma once
// The translation table: an optional file translation.txt beside the
// installed program lists pairs "source|translation", one a line. When it is
// present, windows translate their captions and texts at load, and messages
// and computed labels are translated when shown. Without it all stays French.

#include <QString>
#include <QStringList>

class QWidget;

// The table as one string, "|" then "|" + line + "|" for every line of the
// file, searched by substring. The file's first line is never used for a
// forward look-up: its pair sits at the very start of the table. A line
// without "|" holds no pair and is kept as an empty line.
class TableTraduction {
 public:
  static TableTraduction DepuisLignes(const QStringList& lignes);

  bool EstVide() const { return m_table.isEmpty(); }
  const QString& Texte() const { return m_table; }

  // The translation of the trimmed texte, or the trimmed texte.
  QString Traduire(const QString& texte) const;
  // The source whose translation is the trimmed texte, or the trimmed texte.
  QString TraduireInverse(const QString& texte) const;

 private:
  QString m_table;
};

// Through the process's table, loaded by the first TraduireForm that finds
// the file; before that both answer the trimmed text.
QString Traduire(const QString& texte);
QString TraduireInverse(const QString& texte);

// Loads the table when needed, then translates the window's controls (a
// caption, else a text unless the control's name holds "Liste", else a
// Libelle) and its title. Nothing when there is no table.
void TraduireForm(QWidget* forme);

namespace Traduction {
// %ProgramFiles%/Brennix/translation.txt.
QString CheminFichier();
// Loads the process's table from the file when it is not loaded yet;
// false when there is none.
bool ChargerTable();
// Forgets the loaded table (tests).
void Reinitialiser();
}  // namespace Traduction
