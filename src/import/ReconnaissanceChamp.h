#pragma once
// Which target field one column of an imported file holds, guessed from its
// header cell and, when it holds enough words, from what its cells hold.

#include <QSet>
#include <QString>
#include <QStringList>

namespace Reprise {

// The synonym rows, in the order they are tried: each row is a field key and
// its synonyms, separated by ";"; the first row that matches wins.
const QStringList& Correspondances();

// The first names the recognition knows: the program's list
// (Principale::Prenoms).
const QSet<QString>& PrenomsConnus();

// The field key of a column, or the empty text. echantillon is the column's
// cell of each non-empty preview line, each followed by ";", the header cell
// first. prenoms is the list of known first names (normalised). Pure.
QString ReconnaitreChamp(const QString& echantillon, const QSet<QString>& prenoms);
inline QString ReconnaitreChamp(const QString& echantillon) {
  return ReconnaitreChamp(echantillon, PrenomsConnus());
}

}  // namespace Reprise
