#pragma once
// Places of the parts of the framed white panel with a caption (CadreBleu).

#include <QRect>

// Places of the parts, in twips, for a panel of W by H twips.
struct DispositionCadreBleu {
  QRect cadre1;     // the white frame
  QRect imageFond;  // the inner area, which takes the mouse
  QRect libelle;    // the caption
  QRect image1;     // the strip at the right end of the inner area

  static DispositionCadreBleu Pour(int largeur, int hauteur);
};
