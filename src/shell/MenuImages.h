#pragma once
// Which icons the menu band shows: the user's mask ChoixMenus, one character
// an icon ("1" shows it), applied with a short slide for each icon that
// appears or goes, as far as the width leaves room.

#include <QString>
#include <functional>
#include <optional>

class BandeauMenu;

namespace MenuImages {

// The mask that an empty one stands for: the company screen and the calendar.
QString MasqueParDefaut();

// Applies the mask to icons 1 to 10 of the band and places them from the
// left; an icon from 2 to 9 is added only while the icon before it starts
// left of w − 6000 twips (w: the reference width). pause runs after each step
// of a slide. Returns where the band ends (twips), or nothing when a picture
// could not be read, which leaves the band as far as it got.
std::optional<int> Appliquer(BandeauMenu& bandeau, const QString& masque, int w, const std::function<void()>& pause);

// Whether a check box of the quick panel can be used: while the band ends
// left of the main window's width less 5000 twips, and always to untick.
bool CaseDisponible(int finBande, int largeurFenetre, bool cochee);

}  // namespace MenuImages
