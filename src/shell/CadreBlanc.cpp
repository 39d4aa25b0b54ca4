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

DispositionCadreBlanc DispositionCadreBlanc::Dessin() {
  DispositionCadreBlanc d;
  d.parties[CoinHautGauche] = QRect(-15, 0, 285, 255);
  d.parties[CoinHautDroit] = QRect(3240, 0, 285, 255);
  d.parties[CoinBasGauche] = QRect(-15, 2760, 285, 240);
  d.parties[CoinBasDroit] = QRect(3240, 2760, 285, 240);
  d.parties[Haut] = QRect(120, 0, 3240, 255);
  d.parties[Gauche] = QRect(0, 120, 270, 2760);
  d.parties[Droit] = QRect(3240, 120, 285, 2745);
  d.parties[Bas] = QRect(120, 2760, 3285, 240);
  return d;
}

DispositionCadreBlanc DispositionCadreBlanc::Pour(int W, int H) {
  DispositionCadreBlanc d = Dessin();
  auto& p = d.parties;
  p[Haut].setWidth(W);
  p[Gauche].setHeight(H);
  p[CoinHautDroit].moveLeft(W - p[CoinHautDroit].width());
  p[Droit].moveLeft(W - p[Droit].width());
  p[CoinBasGauche].moveTop(H - p[CoinBasGauche].height() + 15);
  p[Bas].moveTop(H - p[Bas].height() + 15);
  p[Bas].setWidth(W);
  p[Droit].setHeight(H + 15);
  p[CoinBasDroit].moveTop(p[Bas].top());
  p[CoinBasDroit].moveLeft(p[Droit].left());
  return d;
}

CadreBlanc::CadreBlanc(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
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
  m_presse = evenement->button() == Qt::LeftButton;
  evenement->accept();
}

void CadreBlanc::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  const bool clic = m_presse && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
  m_presse = false;
  if (clic) Q_EMIT Click();
}
