/*
 * Computes the places of the panel's parts from its size alone.
 */
#include "shell/DispositionCadreBleu.h"

DispositionCadreBleu DispositionCadreBleu::Pour(int W, int H) {
  DispositionCadreBleu d;
  d.cadre1 = QRect(0, 0, W - 15, H - 15);
  d.imageFond = QRect(30, 30, W - 80, H - 80);
  d.libelle = QRect(75, 90, W - 100, 240);
  constexpr int kLargeurImage1 = 180;
  // Ends level with the inner area: W = 1000 gives 30 + 920 - 180 = 770.
  d.image1 = QRect(d.imageFond.x() + d.imageFond.width() - kLargeurImage1, 15, kLargeurImage1, d.imageFond.height());
  return d;
}
