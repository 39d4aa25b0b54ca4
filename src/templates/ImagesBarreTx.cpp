/*
 * Draws a tool bar icon for a key with QPainter on a transparent 20 by 20 pixmap. Three local
 * helpers draw the shapes that several icons share: a sheet, a magnifier and a curved arrow. They
 * change the painter's pen or brush and do not restore them, so a branch sets what it needs before
 * drawing further. Later shapes cover earlier ones, which makes the order of calls part of the
 * picture. An unknown key leaves the pixmap transparent.
 */
#include "templates/ImagesBarreTx.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ImagesBarreTx {

QIcon Image(const QString& cle) {
  QPixmap image(20, 20);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor encre(60, 70, 90), bleu(51, 85, 170), rouge(200, 40, 40);
  p.setPen(QPen(encre, 1.2));
  // Uses the current pen for the outline and leaves the brush white.
  const auto page = [&p](const QRectF& r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  // The handle starts at 0.7 of the radius on both axes, which is about the rim at 45 degrees.
  // With centre (8, 8) and radius 5 it runs from (11.5, 11.5) to (17, 17).
  const auto loupe = [&p, &bleu](QPointF centre, double rayon) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(bleu, 2));
    p.drawEllipse(centre, rayon, rayon);
    p.drawLine(centre + QPointF(rayon * 0.7, rayon * 0.7), centre + QPointF(rayon * 1.8, rayon * 1.8));
  };
  // The two directions mirror each other around x = 10, so each pair of abscissas adds up to 20,
  // as 15 and 5 do. For the head, d flips the offsets: its tip is at x = 8 to the left and 12 to
  // the right.
  const auto fleche = [&p, &bleu](bool gauche) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(bleu, 2));
    QPainterPath arc;
    arc.moveTo(gauche ? 15 : 5, 15);
    arc.cubicTo(gauche ? 17 : 3, 5, gauche ? 8 : 12, 4, gauche ? 5 : 15, 8);
    p.drawPath(arc);
    p.setBrush(bleu);
    const double x = gauche ? 5 : 15, d = gauche ? 1 : -1;
    p.drawPolygon(QPolygonF({QPointF(x - 2 * d, 5), QPointF(x + 3 * d, 7.5), QPointF(x - 1 * d, 11)}));
  };
  // These five keys share the sheet, and "New" is the sheet alone.
  if (cle == u"New" || cle == u"MarginsPaper" || cle == u"HeaderFooter" || cle == u"Columns" || cle == u"PageBorders") {
    page(QRectF(4, 2, 12, 16));
    if (cle == u"MarginsPaper") {
      p.setPen(QPen(bleu, 1, Qt::DotLine));
      p.drawRect(QRectF(6.5, 4.5, 7, 11));
    } else if (cle == u"HeaderFooter") {
      p.fillRect(QRectF(5, 3, 10, 3), bleu);
      p.fillRect(QRectF(5, 14, 10, 3), bleu);
    } else if (cle == u"Columns") {
      p.setPen(QPen(bleu, 1));
      // Gives five lines in each column, at y = 5, 7.5, 10, 12.5 and 15.
      for (double y = 5; y < 16; y += 2.5) {
        p.drawLine(QPointF(6, y), QPointF(9.5, y));
        p.drawLine(QPointF(10.5, y), QPointF(14, y));
      }
    } else if (cle == u"PageBorders") {
      p.setPen(QPen(bleu, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(6, 4, 8, 12));
    }
  } else if (cle == u"Open") {
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(2, 6, 16, 11));
  } else if (cle == u"Save") {
    p.setBrush(bleu);
    p.drawRect(QRectF(3, 3, 14, 14));
    p.fillRect(QRectF(6, 4, 8, 5), Qt::white);
  } else if (cle == u"Print") {
    page(QRectF(6, 2, 8, 6));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(2, 8, 16, 7), 1.5, 1.5);
    // Drawn after the body, so that the printed sheet lies over it.
    page(QRectF(6, 13, 8, 5));
  } else if (cle == u"PrintPreview") {
    page(QRectF(3, 2, 11, 15));
    loupe(QPointF(11, 11), 3.5);
  } else if (cle == u"Cut") {
    p.setPen(QPen(encre, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6, 15), 2.5, 2.5);
    p.drawEllipse(QPointF(14, 15), 2.5, 2.5);
    p.drawLine(QPointF(7.5, 13), QPointF(13, 2));
    p.drawLine(QPointF(12.5, 13), QPointF(7, 2));
  } else if (cle == u"Copy") {
    page(QRectF(2, 2, 10, 12));
    page(QRectF(8, 6, 10, 12));
  } else if (cle == u"Paste") {
    p.setBrush(QColor(200, 160, 100));
    p.drawRoundedRect(QRectF(3, 3, 12, 15), 1.5, 1.5);
    page(QRectF(8, 7, 9, 11));
    p.fillRect(QRectF(6, 1.5, 6, 3), encre);
  } else if (cle == u"Delete") {
    p.setPen(QPen(rouge, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
  } else if (cle == u"Undo" || cle == u"Redo") {
    fleche(cle == u"Undo");
  } else if (cle == u"Find") {
    loupe(QPointF(8, 8), 5);
  }
  return QIcon(image);
}


}  // namespace ImagesBarreTx
