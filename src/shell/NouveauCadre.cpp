/*
 * Paints a plain container from its current size at each paint event and keeps nothing between two
 * paints.
 */
#include "shell/NouveauCadre.h"

#include "platform/Twips.h"
#include "shell/OutilsControles.h"

#include <QPainter>

namespace {
const QColor kBleuEntete(0, 109, 162);
const QColor kTrait(119, 136, 170);
}  // namespace

NouveauCadre::NouveauCadre(QWidget* parent) : QWidget(parent) {}

void NouveauCadre::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), Qt::white);
  // Frame first, then the band and its line over it.
  Controles::DessinerRectangle(peintre, rect(), palette().color(QPalette::Base), kTrait);
  const int bas = Twips::VersPixels(kHauteurEntete);
  Controles::DessinerRectangle(peintre, QRect(0, 0, width(), bas), kBleuEntete, kTrait);
  // The band's frame ends on row bas - 1, so this line falls on the row just below it.
  peintre.setPen(kTrait);
  peintre.drawLine(0, bas, width(), bas);
}
