/*
 * Draws one part of the document as a faded preview and hands a click on it to the editor. The
 * text is fetched through the editor at each use and never kept, so a missing document simply
 * leaves the caption alone. Measuring, painting and hit testing share the same side margin and
 * caption height; change them together, or clicks will land on the wrong text.
 */
#include "platform/traitementtexte/ZonePartieTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>

namespace {

constexpr int kMargeZone = 6;

}  // namespace

ZonePartieTx::ZonePartieTx(EditeurTx& editeur, int partie) : QWidget(&editeur), m_editeur(editeur), m_partie(partie) {
  setObjectName(QStringLiteral("ZonePartie%1").arg(partie));
  setCursor(Qt::PointingHandCursor);
  setToolTip(EditeurTx::LibellePartie(partie) + QStringLiteral(" : cliquer pour le modifier"));
}

int ZonePartieTx::HauteurLegende() { return QFontMetrics(QFont()).height() + 2; }

QTextDocument* ZonePartieTx::Texte() const {
  DocumentTx* document = m_editeur.DocumentAttache();
  return document ? document->Document(m_partie) : nullptr;
}

int ZonePartieTx::HauteurVoulue(int largeur) const {
  QTextDocument* texte = Texte();
  if (!texte) return HauteurLegende();
  // At a width of 200 the text wraps at 188. The floor of 1 matters because Qt reads a text width
  // of -1 as no wrapping.
  texte->setTextWidth(std::max(1, largeur - 2 * kMargeZone));
  return HauteurLegende() + qCeil(texte->size().height()) + kMargeZone;
}

void ZonePartieTx::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), QColor(244, 244, 244));
  QFont petite = font();
  petite.setItalic(true);
  peintre.setFont(petite);
  peintre.setPen(QColor(110, 110, 110));
  peintre.drawText(QRect(kMargeZone, 0, width() - 2 * kMargeZone, HauteurLegende()), Qt::AlignLeft | Qt::AlignVCenter,
                   EditeurTx::LibellePartie(m_partie));
  if (QTextDocument* texte = Texte()) {
    const int largeur = std::max(1, width() - 2 * kMargeZone);
    // Setting the width lays the document out again, so it is done only when the width differs.
    if (!qFuzzyCompare(texte->textWidth(), largeur)) texte->setTextWidth(largeur);
    peintre.save();
    peintre.translate(kMargeZone, HauteurLegende());
    peintre.setOpacity(0.55);
    texte->drawContents(&peintre, QRectF(0, 0, largeur, height() - HauteurLegende()));
    peintre.restore();
  }
  peintre.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
  // The right and bottom lines of a one-pixel pen fall just outside the rectangle given, hence the
  // -1.
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ZonePartieTx::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(evenement);
  // Stays -1 without a text; otherwise the fuzzy hit gives the nearest position, even beside the
  // text.
  int position = -1;
  if (QTextDocument* texte = Texte()) {
    const QPointF point = evenement->position() - QPointF(kMargeZone, HauteurLegende());
    position = texte->documentLayout()->hitTest(point, Qt::FuzzyHit);
  }
  evenement->accept();
  m_editeur.ActiverPartie(m_partie, position);
}
