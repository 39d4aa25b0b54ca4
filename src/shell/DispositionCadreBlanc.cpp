/*
 * Fits the border pictures to a panel by starting from the drawn places, stretching the four sides
 * and moving the right and bottom pieces to the far edges.
 */
#include "shell/DispositionCadreBlanc.h"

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
  // The bottom row ends 15 twips past the panel: H = 3000 gives a top of 2775, not the drawn 2760.
  p[CoinBasGauche].moveTop(H - p[CoinBasGauche].height() + 15);
  p[Bas].moveTop(H - p[Bas].height() + 15);
  p[Bas].setWidth(W);
  p[Droit].setHeight(H + 15);
  // Copies from Bas and Droit, so both must be in place first.
  p[CoinBasDroit].moveTop(p[Bas].top());
  p[CoinBasDroit].moveLeft(p[Droit].left());
  return d;
}
