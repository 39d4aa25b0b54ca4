#pragma once
// The stored format of word-processor documents: RTF, read and written by
// our own code (Qt has none).
//
// RtfEcrivain writes a document deterministically: the same document always
// gives the same bytes, so that write, read and write again is identical.
// RtfLecteur reads what it writes and the common subset of other writers:
// text, fonts, sizes, bold/italic/underline/strike, colours, paragraph
// alignment, indents, spacing and tabs, lists, tables with merged cells and
// tables in cells, PNG and JPEG pictures (other pictures become a grey
// placeholder), page breaks,
// headers and footers (first page, even pages), the page size and margins,
// and MERGEFIELD fields, which become merge fields; the borders and shading
// of cells and paragraphs.

#include <QByteArray>
#include <QString>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextDocumentFragment>

class DocumentTx;
class QTextDocument;

class RtfEcrivain {
 public:
  // natif adds the version group of our own template files (.qrvtx).
  static QByteArray Ecrire(const DocumentTx& document, bool natif = false);
};

class RtfLecteur {
 public:
  // Fills cible, which must be empty; false with Erreur() when the text is
  // not RTF.
  bool Lire(const QByteArray& rtf, DocumentTx& cible);
  QString Erreur() const { return m_erreur; }

 private:
  QString m_erreur;
};

namespace RtfTx {

bool Lire(const QByteArray& rtf, DocumentTx& cible);
QByteArray Ecrire(const DocumentTx& document, bool natif);
QString DerniereErreur();

// Inserts fragment, taken from source, at cible, with the pictures it shows.
void CopierFragment(const QTextDocumentFragment& fragment, const QTextDocument& source, QTextCursor& cible);

// Windows-1252 text, as RTF's \'hh escapes carry it.
QString DecoderAnsi(const QByteArray& octets);

// Paragraph borders, which Qt's blocks do not draw, are kept on the block
// format so that they are written back: one property per side, from
// ProprieteBordureParagraphe (top, left, bottom, right), holding
// "style width colour": style 1 single, 2 double, 3 dotted, 4 dashed, 0
// none; the width in twips; the colour as #rrggbb.
inline constexpr int ProprieteBordureParagraphe = QTextFormat::UserProperty + 20;

}  // namespace RtfTx
