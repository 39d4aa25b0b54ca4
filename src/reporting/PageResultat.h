#pragma once
// The page of a query's result: a table under the title, with break rows,
// company links, telephone numbers, money columns and totals, the count of
// rows, a bar chart for a two-column result of 2 to 49 rows, the footer and
// the engine's error line.
//
// Column conventions, read from the column names (case ignored): a first
// column whose name holds "rupture" is the break column (a break row each
// time its value changes, its cells empty), any other such column is empty;
// "phone" or "fax" in a name shows telephone numbers; "RaisonSociale" makes
// each cell a link "#" + the name, percent-encoded, which the report screen
// turns into the company's card. Whole numbers and money values are
// totalled per column (the first 31 columns), each addition rounded to a
// whole number, halves to the even one.

#include "reporting/SourceResultat.h"
#include "reporting/ValeursPage.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

struct OptionsResultat {
  ContextePage contexte;
  // When set, a row is shown only when it accepts the row's Detail value;
  // the other rows are written empty and still counted.
  std::function<bool(const QString& detail)> ligneMontree;
};

// The page as its file holds it (PageImprimee's lines, CR LF ended, every
// character beyond ASCII as a character reference); the title is written as
// it is (it may hold markup: the callers escape what they take from the
// data).
QByteArray PageResultat(const QString& titre, SourceResultat& source, const OptionsResultat& options);

// The link of a company cell and back: "#" + the name percent-encoded.
QString LienSociete(const QString& raisonSociale);
// The company's name from such a link; empty when the text is not one.
QString SocieteDuLien(const QString& lien);

// The header text of a column name: lower case, "rupture" taken out, "date"
// and "total" followed by a blank, each word capitalised.
QString EnteteColonne(const QString& nom);
