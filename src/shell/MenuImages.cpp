/*
 * Opens and closes the icons of the menu band according to a mask, animating their widths, then
 * lays the band out. Appliquer goes through the icons from left to right, because whether one is
 * shown depends on where the previous one stands after the shifts already made. The caller's pause
 * runs after each animation step. Placer then sets the exact positions and returns the end of the
 * band, a value of the kind CaseDisponible compares with the window width.
 */
#include "shell/MenuImages.h"

#include "shell/BandeauMenu.h"
#include "shell/ImageBande.h"
#include "shell/PlacementTwips.h"

namespace MenuImages {

namespace {

constexpr int kLargeurFermee = 15;
constexpr int kPas = 120;
constexpr int kPremiereGauche = 100;
constexpr int kEcart = 30;
constexpr int kPlaceIcones = 6000;
constexpr int kPlaceCases = 5000;
// A hidden icon this narrow has nothing left to close.
constexpr int kLargeurCachee = 1000;

// Character i - 1 of the mask belongs to icon i; a mask that is too short hides the icons beyond
// its end.
bool Demande(const QString& masque, int icone) { return masque.mid(icone - 1, 1) == u"1"; }

// Edition ignores the mask. Others must be asked for, and from icon 2 on the previous icon must
// start far enough left: with w at 15000, before 9000.
bool EstAffichee(BandeauMenu& bandeau, const QString& masque, int i, int w) {
  if (i == Icones::Edition) return true;
  if (!Demande(masque, i)) return false;
  return i == 1 || Placement::Gauche(bandeau.IconeMenu(i - 1)) < w - kPlaceIcones;
}

// Moves every icon after icon i by pas twips.
void Decaler(BandeauMenu& bandeau, int i, int pas) {
  for (int j = i + 1; j <= Icones::Edition; ++j) {
    ImageBande* suivante = bandeau.IconeMenu(j);
    Placement::DefinirGauche(suivante, Placement::Gauche(suivante) + pas);
  }
}

bool Ouvrir(BandeauMenu& bandeau, int i, const std::function<void()>& pause) {
  ImageBande* icone = bandeau.IconeMenu(i);
  Placement::DefinirLargeur(icone, kLargeurFermee);
  if (!icone->ChargerImage(Icones::FichierImage(i, false))) return false;
  if (!icone->isHidden()) return true;
  // Loading has just resized the control to the picture, so this is the width to grow to. For
  // 1000, k runs from 15 to 975 in nine steps and the followers move 1080; Placer corrects the
  // difference afterwards.
  const int naturelle = Placement::Largeur(icone);
  icone->DefinirEtire(true);
  Placement::DefinirLargeur(icone, kLargeurFermee);
  icone->show();
  for (int k = kLargeurFermee; k <= naturelle; k += kPas) {
    Placement::DefinirLargeur(icone, k);
    Decaler(bandeau, i, kPas);
    pause();
  }
  Placement::DefinirLargeur(icone, naturelle);
  icone->DefinirEtire(false);
  return true;
}

void Fermer(BandeauMenu& bandeau, int i, const std::function<void()>& pause) {
  ImageBande* icone = bandeau.IconeMenu(i);
  if (icone->isHidden() && Placement::Largeur(icone) <= kLargeurCachee) return;
  icone->DefinirEtire(true);
  // Without a picture there is nothing to animate, and the icon is narrowed and hidden at once.
  if (icone->AImage()) {
    for (int k = Placement::Largeur(icone); k >= kLargeurFermee; k -= kPas) {
      Placement::DefinirLargeur(icone, k);
      Decaler(bandeau, i, -kPas);
      pause();
    }
    icone->RetirerImage();
  }
  Placement::DefinirLargeur(icone, kLargeurFermee);
  icone->DefinirEtire(false);
  icone->hide();
}

// Hidden icons keep a place: one closed to 15 twips still moves the next by 45.
int Placer(BandeauMenu& bandeau) {
  int x = kPremiereGauche;
  for (int i = 1; i <= Icones::Edition; ++i) {
    ImageBande* icone = bandeau.IconeMenu(i);
    Placement::DefinirGauche(icone, x);
    x += Placement::Largeur(icone) + kEcart;
    // Caption 10 follows its icon too, or it would stand alone where the
    // design left it.
    QLabel* libelle = bandeau.LibMenu(i);
    Placement::DefinirGauche(libelle, Placement::Gauche(icone));
    Placement::DefinirLargeur(libelle, Placement::Largeur(icone));
  }
  return x;
}

}  // namespace

// Shows icons 1 and 2, besides Edition, which is shown whatever the mask says.
QString MasqueParDefaut() { return QStringLiteral("1100000000"); }

// Returns nothing as soon as a picture to be shown cannot be loaded. Placer is then skipped, and
// the icons already handled keep their new state.
std::optional<int> Appliquer(BandeauMenu& bandeau, const QString& masque, int w, const std::function<void()>& pause) {
  if (!bandeau.IconeMenu(Icones::Options)->ChargerImage(Icones::FichierImage(Icones::Options, false))) return {};
  for (int i = 1; i <= Icones::Edition; ++i) {
    if (EstAffichee(bandeau, masque, i, w)) {
      if (!Ouvrir(bandeau, i, pause)) return {};
    } else {
      Fermer(bandeau, i, pause);
    }
    if (i < Icones::Edition) bandeau.LibMenu(i)->setVisible(!bandeau.IconeMenu(i)->isHidden());
  }
  return Placer(bandeau);
}

// With a window of 15000 twips the band must end before 10000. A checked box stays available
// whatever the room, so it can still be unchecked.
bool CaseDisponible(int finBande, int largeurFenetre, bool cochee) {
  return finBande < largeurFenetre - kPlaceCases || cochee;
}

}  // namespace MenuImages
