#pragma once
// A word-processor document that holds a bit of everything the stored
// format must keep, and a description of a document's structure that two
// documents can be compared by.

#include <QByteArray>
#include <QColor>
#include <QString>

class DocumentTx;

namespace FixtureTx {

// An encoded PNG picture of the given size and colour.
QByteArray Png(int largeur, int hauteur, const QColor& couleur = QColor(30, 120, 200));

// Bold, italic and underlined runs, coloured text and background, a 3×3
// table with a merged cell, a PNG picture, a header and a first-page
// footer, merge fields, a list, a page break, an A4 page with 15 mm
// margins; accents and apostrophes throughout.
void Remplir(DocumentTx& document);

// Parts, paragraphs, runs (text, font, size, b/i/u/s, colours, field),
// tables (size, spans, cells), pictures (bytes, size) and the page set-up
// in whole twips, one line each.
QString Structure(const DocumentTx& document);

// The body's tables alone, one line each: "table RxC", then each cell as
// "row,column spans: text" (its paragraphs joined by " | "), the tables a
// cell holds indented under it. What a table looks like to the user,
// whatever its widths and formats.
QString Formes(const DocumentTx& document);

// A body of paragraphs holding n fields of names nom0..nom(k-1), for the
// merges; with a header and footer holding fields too.
void Modele(DocumentTx& document, int champs, int noms, int paragraphes);

// Makes dossier the user's documents folder, as the desktop names it in
// user-dirs.dirs of a configuration folder made under racine.
void DefinirDossierDocuments(const QString& racine, const QString& dossier);

}  // namespace FixtureTx
