/*
 * Works out, by arithmetic alone, the panel's rectangle and its shadow for a page number, with
 * pages above 10 anchored to the bottom of the main window.
 */
#include "shell/PagesPopMenu.h"

namespace PagesPopMenu {

namespace {

// Entry 0 is a filler so that the page number is the index; TailleFrame's upper bound of 13 must
// follow the table's length.
constexpr QSize kFrames[] = {
    {},           {3030, 4305}, {2715, 3825}, {2160, 2325}, {3030, 2730}, {2625, 945},  {2625, 2310},
    {2160, 915},  {4020, 4920}, {5085, 4920}, {2400, 3510}, {5115, 4995}, {4650, 5760}, {5115, 4995},
};

constexpr int kHautPanneau = 1530;
constexpr int kAuDessusDuBas = 440;
constexpr int kHautOmbreLimite = 3000;

}  // namespace

QSize TailleFrame(int page) { return page >= 1 && page <= 13 ? kFrames[page] : QSize(); }

QRect Panneau(int page, const QRect& principale, const QSize& frame, int gauche) {
  int haut = principale.y() + kHautPanneau;
  if (page == 13) gauche = principale.x() + 50;
  if (page == 11) gauche = principale.x() + 1900;
  if (page == 12) gauche = principale.x() + 3800;
  // With the main window at y = 0, 12000 high, and a frame of 5760, the top is 12000 - 5760 - 440
  // = 5800. The panel is 115 shorter than the frame, so it ends at 11445.
  if (page > 10) haut = principale.y() + principale.height() - frame.height() - kAuDessusDuBas;
  return QRect(gauche, haut, frame.width() - MargeGauche, frame.height() - MargeHaut);
}

QRect Ombre(const QRect& panneau) {
  // The shadow is 100 taller than the panel: it shows below a panel whose top is at most 3000, and
  // above a lower one, whose bottom edge it then shares.
  const int haut = panneau.y() <= kHautOmbreLimite ? panneau.y() : panneau.y() - 100;
  return QRect(panneau.x() - 50, haut, panneau.width() + 200, panneau.height() + 100);
}

}  // namespace PagesPopMenu
