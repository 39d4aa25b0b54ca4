// The deals screen's layout in twips: the narrow and wide windows, the tabs
// and their marker, and a window smaller than the design.

#include "sales/DispositionAffaires.h"

#include <gtest/gtest.h>

namespace {

using DispositionAffaires::Disposer;

// Panes go in pairs, 0 with 1 and 2 with 3. Up to 22000 twips the current tab's pane is shown
// alone; from 22001 its whole pair is shown, whichever of the two tabs is current. The marker
// follows: 345 high for one tab, 825 when it spans two.
TEST(DispositionAffaires, VoletsEtOnglets) {
  struct Cas {
    int largeur;
    int onglet;
    std::array<bool, 4> visibles;
    std::array<int, 4> gauches;
    int largeurVolet;
    int hautEncadre;
    int hauteurEncadre;
  };
  const Cas cas[] = {
      {19500, 0, {true, false, false, false}, {9825, 9825, 9825, 9825}, 9175, 2910, 345},
      {22000, 1, {false, true, false, false}, {9825, 9825, 9825, 9825}, 11675, 3345, 345},
      {22001, 0, {true, true, false, false}, {9825, 15200, 9825, 15200}, 5000, 2910, 825},
      {24000, 1, {true, true, false, false}, {9825, 16200, 9825, 16200}, 6000, 2910, 825},
      {24000, 3, {false, false, true, true}, {9825, 16200, 9825, 16200}, 6000, 3765, 825},
      {24000, 2, {false, false, true, true}, {9825, 16200, 9825, 16200}, 6000, 3765, 825},
      // Narrowed again with "DONNEES" current: its pane alone, the marker on its tab.
      {22000, 3, {false, false, false, true}, {9825, 9825, 9825, 9825}, 11675, 4200, 345},
  };
  for (const Cas& c : cas) {
    const auto d = Disposer(c.largeur, 10000, c.onglet);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(d.volets[i].visible, c.visibles[i]) << c.largeur << " " << c.onglet << " " << i;
      EXPECT_EQ(d.volets[i].gauche, c.gauches[i]) << c.largeur << " " << i;
      // The width is optional, and an empty optional differs from any number, so this also fails
      // if the size was not set. Hidden panes are checked too.
      EXPECT_EQ(d.volets[i].largeur, c.largeurVolet) << c.largeur << " " << i;
      EXPECT_EQ(d.volets[i].hauteur, 10000 - 2760 - 200);
    }
    EXPECT_EQ(d.hautEncadre, c.hautEncadre) << c.largeur << " " << c.onglet;
    EXPECT_EQ(d.hauteurEncadre, c.hauteurEncadre) << c.largeur;
  }
  // 375 twips between the two panes of a pair.
  const auto large = Disposer(24000, 10000, 0);
  EXPECT_EQ(large.volets[1].gauche - (large.volets[0].gauche + *large.volets[0].largeur), 375);
}

TEST(DispositionAffaires, EntetesListesEtSaisie) {
  const auto d = Disposer(19500, 10000, 0);
  // Gives 9825, the list frame's height from which the next two expected values are taken.
  EXPECT_EQ(d.hauteurCadreListe, 10000 - 100 - 75);
  EXPECT_EQ(d.hauteurListeAff, 9825 - 615 - 350);
  EXPECT_EQ(d.hautNouvelleAffaire, 9825 - 300);
  EXPECT_EQ(d.finLigneTitre, 19200);
  EXPECT_EQ(d.finLignesVolets, 9175 - 300);
  EXPECT_EQ(d.largeurFrame1, 8675);
  EXPECT_EQ(d.largeurListeFin, 8705);
  EXPECT_EQ(d.largeurListeDoc, 8705);
  EXPECT_EQ(d.finSeparateur, 9000);
  EXPECT_EQ(d.gaucheImage8, 18500);
  EXPECT_EQ(d.gaucheInfoPlus, 19500 - 5115 - 1000);
  EXPECT_EQ(d.gaucheFrame2, 18300);
  // Must come before the dereferences below. The input fields are checked relative to one another,
  // not by absolute size.
  ASSERT_TRUE(d.largeurTexteSaisi.has_value());
  EXPECT_EQ(*d.largeurBandeSaisie, *d.largeurTexteSaisi + 850);
  EXPECT_EQ(d.gaucheNouveauSuivi, *d.largeurCadreSaisie - 900);
}

// At 9000 by 2500 the pane would measure 9000 - 9825 - 500 wide and 2500 - 2760 - 200 high, both
// negative. Such a size is returned empty, meaning "leave the control as it is". The list frame
// still fits, at 2500 - 175, and the visibility is decided regardless.
TEST(DispositionAffaires, UneFenetreTropPetiteGardeLesTaillesPrecedentes) {
  const auto d = Disposer(9000, 2500, 0);
  EXPECT_FALSE(d.volets[0].largeur.has_value());
  EXPECT_FALSE(d.volets[0].hauteur.has_value());
  EXPECT_FALSE(d.largeurLibAffaire.has_value());
  EXPECT_FALSE(d.largeurListeSuivi.has_value());
  EXPECT_TRUE(d.hauteurCadreListe.has_value());
  EXPECT_TRUE(d.volets[0].visible);
}

}  // namespace
