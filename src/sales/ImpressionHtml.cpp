/*
 * Reads an HTML file as UTF-8 into a text document and paints it on the caller's printer as one
 * job, giving up with false at the first step that fails.
 */
#include "sales/ImpressionHtml.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

bool ImprimerPageHtml(const QString& fichierHtml, QPrinter& imprimante, const QString& nomDocument) {
  QFile fichier(fichierHtml);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  QTextDocument document;
  document.setHtml(QString::fromUtf8(fichier.readAll()));
  imprimante.setDocName(nomDocument);
  QPainter peintre;
  if (!peintre.begin(&imprimante)) return false;
  // Laid out for the printer's page, then painted page by page; no page
  // request follows the last one.
  document.documentLayout()->setPaintDevice(&imprimante);
  const QRectF page(QPointF(0, 0), imprimante.pageRect(QPrinter::DevicePixel).size());
  document.setPageSize(page.size());
  const int pages = document.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !imprimante.newPage()) return false;
    peintre.save();
    // Sheet i shows the heights from i * height down: shifting the painter up by that much brings
    // the slice to the top, and save with restore keeps the shifts from adding up.
    peintre.translate(0, -i * page.height());
    document.drawContents(&peintre, page.translated(0, i * page.height()));
    peintre.restore();
  }
  return peintre.end() && imprimante.printerState() != QPrinter::Error;
}
