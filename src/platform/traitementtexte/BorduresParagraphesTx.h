#pragma once

// Paragraph borders, kept on the block formats (RtfTx::ProprieteBordureParagraphe):
// Qt's layout does not draw them, so the editor and the paginator draw them
// over the text with this one painter.

#include <QColor>
#include <QRectF>
#include <array>

class QPainter;
class QTextBlockFormat;
class QTextDocument;

namespace BorduresParagraphesTx {

// One side: style 0 none, 1 single, 2 double, 3 dotted, 4 dashed; its width
// in the painter's unit (never under one unit); its colour.
struct Cote {
  int style = 0;
  double largeur = 1;
  QColor couleur = Qt::black;
};

// The four sides (top, left, bottom, right) a block format keeps;
// twipsParUnite tells the painter's unit (15 for the screen's pixels, 20
// for points).
std::array<Cote, 4> Lire(const QTextBlockFormat& format, double twipsParUnite);

// Draws the borders of every block of document whose rectangle meets zone
// (document coordinates, an empty zone for all), the painter's origin at
// the document's.
void Peindre(QPainter& peintre, const QTextDocument& document, const QRectF& zone, double twipsParUnite);

}  // namespace BorduresParagraphesTx
