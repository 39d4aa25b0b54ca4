/*
 * Computes the positions and sizes of the deals screen from the window size and the current tab,
 * without touching a control. The order of the steps matters: later ones read the optional sizes
 * left by earlier ones, and a size that is missing also leaves out those derived from it. The
 * wide-window step replaces the pane widths, so what depends on pane 0 is computed after it.
 */
#include "sales/DispositionAffaires.h"

namespace DispositionAffaires {

namespace {

// Zero counts as missing, like a negative size.
std::optional<int> Positif(int valeur) { return valeur > 0 ? std::optional<int>(valeur) : std::nullopt; }

}  // namespace

// With the default design and H = 10000, the list frame is 10000 - 100 - 75 = 9825 high and the
// list in it 9825 - 615 - 350 = 8860.
Disposition Disposer(int W, int H, int onglet, const Conception& c) {
  Disposition d;
  d.ongletCourant = onglet >= 0 && onglet < kOnglets ? onglet : 0;
  // 1. The list pane.
  d.hauteurCadreListe = Positif(H - 100 - c.hautCadreListe);
  if (d.hauteurCadreListe) {
    d.hauteurListeAff = Positif(*d.hauteurCadreListe - c.hautListeAff - 350);
    d.hautNouvelleAffaire = *d.hauteurCadreListe - 300;
  }
  // 2.
  d.finLigneTitre = W - 300;
  // 3. The panes.
  const int gaucheVolets = c.xSeparateur + 15;
  const std::optional<int> largeurVolet = Positif(W - gaucheVolets - 500);
  const std::optional<int> hauteurVolet = Positif(H - c.hautVolets - 200);
  for (Volet& v : d.volets) {
    v.gauche = gaucheVolets;
    v.largeur = largeurVolet;
    v.hauteur = hauteurVolet;
  }
  // 4 to 9.
  if (largeurVolet) d.finLignesVolets = Positif(*largeurVolet - 300);
  d.largeurFond = Positif(W - c.gaucheFond - 350);
  d.hauteurFond = Positif(H - c.hautFond - 110);
  d.largeurLibAffaire = Positif(W - c.gaucheLibAffaire - 500);
  d.gaucheDateDebut = W - c.largeurDateDebut - 2300;
  d.finSeparateur = H - 1000;
  d.gaucheImage8 = W - 1000;
  // 10, 11. A wide window shows the panes in pairs.
  const bool large = W > kLargeurLarge;
  d.hauteurEncadre = 345;
  if (large) {
    // For W = 24000 the right-hand panes start at 7000 + 9200 = 16200 and each pane is 6000 wide.
    // Panes 0 and 2 keep their left edge, 9825 by default, and so end at 15825, short of the
    // right-hand ones. finLignesVolets keeps the value from the single-pane width.
    d.volets[1].gauche = d.volets[3].gauche = (W - 10000) / 2 + 9200;
    for (Volet& v : d.volets) v.largeur = Positif((W - 12000) / 2);
    d.hauteurEncadre = 825;
  }
  // 7, computed on pane 0's width as it stands now.
  const std::optional<int> largeur0 = d.volets[0].largeur;
  if (largeur0) {
    d.largeurFrame1 = Positif(*largeur0 - 500);
    if (d.largeurFrame1) d.largeurListeFin = *d.largeurFrame1 + 30;
    d.largeurFrameDoc = d.largeurFrame1;
    if (d.largeurFrameDoc) d.largeurListeDoc = *d.largeurFrameDoc + 30;
  }
  if (hauteurVolet) {
    d.hauteurFrameDoc = Positif(*hauteurVolet - c.hautFrameDoc - 250);
    if (d.hauteurFrameDoc) d.hauteurListeDoc = *d.hauteurFrameDoc + 30;
  }
  // 12. The panes of the current tab.
  d.volets[d.ongletCourant].visible = true;
  d.hautEncadre = c.hautOnglets[d.ongletCourant];
  if (large) {
    // Flipping the lowest bit pairs tab 0 with 1 and 2 with 3. Clearing it gives the first tab of
    // the pair: tab 3 also shows pane 2 and takes the frame top of tab 2, 3765 by default.
    const int autre = d.ongletCourant ^ 1;
    d.volets[autre].visible = true;
    d.hautEncadre = c.hautOnglets[d.ongletCourant & ~1];
  }
  // 13. Pane 1's follow-up tree and quick entry.
  if (largeur0) d.largeurListeSuivi = Positif(*largeur0 - c.gaucheListeSuivi - 500);
  if (hauteurVolet) {
    d.hauteurListeSuivi = Positif(*hauteurVolet - c.hautListeSuivi - 700);
    d.hautCadreSaisie = *hauteurVolet - 900;
  }
  d.largeurCadreSaisie = d.largeurListeSuivi;
  if (d.largeurCadreSaisie) {
    d.gaucheNouveauSuivi = *d.largeurCadreSaisie - 900;
    d.gaucheValiderSaisie = *d.largeurCadreSaisie - c.largeurValiderSaisie - 950;
    d.largeurTexteSaisi = Positif(*d.largeurCadreSaisie - c.gaucheTexteSaisi - 1300);
    if (d.largeurTexteSaisi) d.largeurBandeSaisie = *d.largeurTexteSaisi + 850;
  }
  // 14. The header.
  d.gaucheInfoPlus = W - c.largeurInfoPlus - 1000;
  d.gaucheFrame2 = W - 1200;
  return d;
}

}  // namespace DispositionAffaires
