#pragma once
// AideBX's layout, without the window: from the window's outer size (title
// bar and borders included) the browser's size and the banner's left edge,
// all in twips. The browser keeps its place; a size that would be negative
// (a window made very small, a minimised one) is 0. The banner's left may
// be negative: it stays against the right edge and is cut on the left.

#include <QSize>

namespace aidebx {

inline constexpr int kHautNavigateur = 1095;   // the browser's top
inline constexpr int kLargeurBandeau = 7275;

struct DispositionAide {
  QSize navigateur;
  int gaucheBandeau = 0;
  bool operator==(const DispositionAide&) const = default;
};

inline DispositionAide Disposer(const QSize& exterieur, int largeurBandeau = kLargeurBandeau) {
  DispositionAide disposition;
  disposition.navigateur = QSize(qMax(0, exterieur.width() - 170), qMax(0, exterieur.height() - kHautNavigateur - 230));
  disposition.gaucheBandeau = exterieur.width() - largeurBandeau;
  return disposition;
}

}  // namespace aidebx
