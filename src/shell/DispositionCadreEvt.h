#pragma once
// Places of the parts of the box that stands for one event (CadreEvt).

#include <QRect>

// Places of the parts in twips. Resizing starts from the current places,
// since the label keeps its width when the box is too narrow.
struct DispositionCadreEvt {
  static constexpr int kHauteurPlanning = 1230;

  QRect libelle{90, 15, 2270, 180};
  QRect ext{2070, -75, 405, 405};
  QRect cadre1{0, 0, 2370, 450};
  QRect planning{0, 234, 2370, 1000};
  bool planningVisible = false;

  void Redimensionner(int largeur, int hauteur, bool extVisible);
};
