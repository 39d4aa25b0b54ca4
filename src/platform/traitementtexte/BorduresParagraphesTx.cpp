#include "platform/traitementtexte/BorduresParagraphesTx.h"

#include "platform/traitementtexte/RtfTx.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace BorduresParagraphesTx {

std::array<Cote, 4> Lire(const QTextBlockFormat& format, double twipsParUnite) {
  std::array<Cote, 4> cotes;
  for (int i = 0; i < 4; ++i) {
    const QStringList valeur = format.stringProperty(RtfTx::ProprieteBordureParagraphe + i).split(QLatin1Char(' '));
    if (valeur.size() != 3) continue;
    const QColor couleur(valeur[2]);
    cotes[i].style = std::clamp(valeur[0].toInt(), 0, 4);
    cotes[i].largeur = std::max(1.0, valeur[1].toDouble() / twipsParUnite);
    if (couleur.isValid()) cotes[i].couleur = couleur;
  }
  return cotes;
}

namespace {

// How far a side reaches out of the text: one unit of white, then its line
// (a double border: line, gap, line, each of its width).
double Epaisseur(const Cote& cote) {
  if (!cote.style) return 0;
  return 1 + (cote.style == 2 ? 3 : 1) * cote.largeur;
}

// One side, drawn from the outer edge inwards: de → a is that edge, vers
// the unit step towards the text.
void PeindreCote(QPainter& peintre, const Cote& cote, QPointF de, QPointF a, QPointF vers) {
  QPen stylo(cote.couleur, cote.largeur, Qt::SolidLine, Qt::FlatCap);
  if (cote.style == 3) stylo.setStyle(Qt::DotLine);
  if (cote.style == 4) stylo.setStyle(Qt::DashLine);
  peintre.setPen(stylo);
  const QPointF milieu = vers * (cote.largeur / 2);
  peintre.drawLine(de + milieu, a + milieu);
  if (cote.style == 2) peintre.drawLine(de + milieu + vers * (2 * cote.largeur), a + milieu + vers * (2 * cote.largeur));
}

}  // namespace

// The borders stand around the paragraph's lines, never over its text.
void Peindre(QPainter& peintre, const QTextDocument& document, const QRectF& zone, double twipsParUnite) {
  QAbstractTextDocumentLayout* disposition = document.documentLayout();
  peintre.save();
  peintre.setBrush(Qt::NoBrush);
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
    const QTextBlockFormat format = bloc.blockFormat();
    if (!format.hasProperty(RtfTx::ProprieteBordureParagraphe) && !format.hasProperty(RtfTx::ProprieteBordureParagraphe + 1) &&
        !format.hasProperty(RtfTx::ProprieteBordureParagraphe + 2) && !format.hasProperty(RtfTx::ProprieteBordureParagraphe + 3))
      continue;
    const std::array<Cote, 4> c = Lire(format, twipsParUnite);
    const QRectF texte = disposition->blockBoundingRect(bloc);
    const QRectF r = texte.adjusted(-Epaisseur(c[1]), -Epaisseur(c[0]), Epaisseur(c[3]), Epaisseur(c[2]));
    if (texte.isEmpty() || (!zone.isEmpty() && !zone.intersects(r))) continue;
    if (c[0].style) PeindreCote(peintre, c[0], r.topLeft(), r.topRight(), {0, 1});
    if (c[1].style) PeindreCote(peintre, c[1], r.topLeft(), r.bottomLeft(), {1, 0});
    if (c[2].style) PeindreCote(peintre, c[2], r.bottomLeft(), r.bottomRight(), {0, -1});
    if (c[3].style) PeindreCote(peintre, c[3], r.topRight(), r.bottomRight(), {-1, 0});
  }
  peintre.restore();
}

}  // namespace BorduresParagraphesTx
