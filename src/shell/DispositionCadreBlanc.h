#pragma once
// Places of the shaded border pictures of the white panel (CadreBlanc).

#include <QRect>
#include <array>

// Places of the border pictures, in twips, for a panel of W by H twips.
struct DispositionCadreBlanc {
  enum Partie { CoinHautGauche, CoinHautDroit, CoinBasGauche, CoinBasDroit, Haut, Gauche, Droit, Bas, NombreParties };

  std::array<QRect, NombreParties> parties;

  // As designed, for a panel of 3525 by 3000.
  static DispositionCadreBlanc Dessin();
  static DispositionCadreBlanc Pour(int largeur, int hauteur);
};
