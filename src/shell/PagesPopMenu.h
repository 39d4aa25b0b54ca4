#pragma once
// Where the quick panel stands and how large it is, in twips of the screen,
// from the main window's outer rectangle and the size of the page's frame.

#include <QRect>
#include <QSize>

namespace PagesPopMenu {

// A page's frame as designed (pages 1 to 13); an empty size for any other.
QSize TailleFrame(int page);
// The height a short list of actions gives frame 12.
inline constexpr int HauteurActionsCourte = 3000;

// The frame's top 115 twips and left 15 twips lie outside the panel.
inline constexpr int MargeHaut = 115;
inline constexpr int MargeGauche = 15;

// The panel for page n whose frame has that size: pages 1 to 10 1530 twips
// below the main window's top at `gauche`; the pages of the bottom bar at
// their own left, their bottom above the bottom bar.
QRect Panneau(int page, const QRect& principale, const QSize& frame, int gauche);
// The shadow behind the panel.
QRect Ombre(const QRect& panneau);

}  // namespace PagesPopMenu
