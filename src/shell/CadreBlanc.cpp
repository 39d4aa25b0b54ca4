/*
 * Builds a panel from eight picture labels and raises Click for a left press and release on the
 * panel itself. The constructor fills m_parties, and each resize recomputes the places of the
 * parts in twips and sets them in pixels. m_presse carries the press over to the release.
 */
#include "shell/CadreBlanc.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

struct Piece {
  const char* nomControle;
  const char* image;
};

// Indexed by DispositionCadreBlanc::Partie.
constexpr Piece kPieces[] = {
    {"Image5", "CadreBlancCoinHG.png"}, {"Image6", "CadreBlancCoinHD.png"}, {"Image8", "CadreBlancCoinBG.png"},
    {"Image7", "CadreBlancCoinBD.png"}, {"Image3", "CadreBlancHaut.png"},   {"Image1", "CadreBlancGauche.png"},
    {"Image2", "CadreBlancDroit.png"},  {"Image4", "CadreBlancBas.png"},
};

}  // namespace

CadreBlanc::CadreBlanc(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // The white comes from the palette's Base colour, not from a fixed value.
  Controles::Colorer(this, QPalette::Window, palette().color(QPalette::Base));
  // Edges first, so that the corners lie over them.
  for (int i = DispositionCadreBlanc::NombreParties - 1; i >= 0; --i) {
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(kPieces[i].nomControle));
    image->setScaledContents(true);
    image->setPixmap(Controles::Image(QString::fromLatin1(kPieces[i].image)));
    m_avaleur.Surveiller(image);
    m_parties[i] = image;
  }
  resize(Twips::VersPixels(3525), Twips::VersPixels(3000));
}

void CadreBlanc::resizeEvent(QResizeEvent*) {
  const auto d = DispositionCadreBlanc::Pour(Twips::DepuisPixels(width()), Twips::DepuisPixels(height()));
  for (int i = 0; i < DispositionCadreBlanc::NombreParties; ++i) {
    const QRect& r = d.parties[i];
    m_parties[i]->setGeometry(Twips::Rectangle(r.x(), r.y(), r.width(), r.height()));
  }
}

void CadreBlanc::mousePressEvent(QMouseEvent* evenement) {
  // Another button pressed meanwhile clears the flag and so cancels the click.
  m_presse = evenement->button() == Qt::LeftButton;
  evenement->accept();
}

void CadreBlanc::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  // Qt sends the release to the widget that took the press, even outside it, so the position
  // decides whether it still counts.
  const bool clic = m_presse && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
  m_presse = false;
  if (clic) Q_EMIT Click();
}
