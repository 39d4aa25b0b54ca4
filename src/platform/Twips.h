#pragma once
// Positions and sizes of windows and controls are designed in twips (1/1440
// inch). On screen a twip is 1/15 of a pixel: Qt's logical pixel is the
// pixel of a 96 dots-per-inch screen, and denser screens are scaled by Qt.

#include <QRect>
#include <cmath>

namespace Twips {

constexpr int ParPixel = 15;

// Each design value is converted on its own, to the nearest pixel.
inline int VersPixels(double twips) { return static_cast<int>(std::lround(twips / ParPixel)); }
inline int DepuisPixels(int pixels) { return pixels * ParPixel; }
// The fewest pixels that hold at least this many twips, for sizes that must
// not fall short of a limit.
inline int AuMoinsPixels(int twips) { return (twips + ParPixel - 1) / ParPixel; }

inline QRect Rectangle(double gauche, double haut, double largeur, double hauteur) {
  return QRect(VersPixels(gauche), VersPixels(haut), VersPixels(largeur), VersPixels(hauteur));
}
inline QRect Rectangle(const QRect& twips) { return Rectangle(twips.left(), twips.top(), twips.width(), twips.height()); }
// A rectangle of pixels in twips (a widget's geometry, for instance).
inline QRect DepuisPixels(const QRect& pixels) {
  return QRect(DepuisPixels(pixels.x()), DepuisPixels(pixels.y()), DepuisPixels(pixels.width()),
               DepuisPixels(pixels.height()));
}

}  // namespace Twips
