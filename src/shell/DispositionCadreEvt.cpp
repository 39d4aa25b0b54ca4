/*
 * Fits an event box's parts to a new size and opens the planning area at one exact height.
 */
#include "shell/DispositionCadreEvt.h"

void DispositionCadreEvt::Redimensionner(int W, int H, bool extVisible) {
  constexpr int kMargeLibelle = 100;
  constexpr int kPlaceIcone = 300;
  if (W - kMargeLibelle > 0) libelle.setWidth(W - kMargeLibelle);
  cadre1.setSize(QSize(W, H));
  libelle.setHeight(H < 500 ? 180 : 390);
  ext.moveLeft(W - kPlaceIcone);
  if (extVisible && libelle.width() > kPlaceIcone) libelle.setWidth(libelle.width() - kPlaceIcone);
  planningVisible = false;
  // At 1230 the frame shrinks to 234 and the planning starts right under it.
  if (H == kHauteurPlanning) {
    cadre1.setHeight(234);
    planning.setHeight(1000);
    planning.moveTop(234);
    planningVisible = true;
    libelle.setHeight(1000);
  }
}
