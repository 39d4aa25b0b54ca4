#pragma once
// The deals screen's layout (Form_Resize) and tabs (ItemAff_Click) as one
// pure function in twips: the window's size and the current tab give every
// position the resize handler sets. A computed width or height of zero or
// less is left out (the control keeps its last size).

#include <array>
#include <optional>

namespace DispositionAffaires {

inline constexpr int kLargeurLarge = 22000;  // wider than this: panes in pairs
inline constexpr int kOnglets = 4;

// The design positions the layout starts from.
struct Conception {
  int hautCadreListe = 75;
  int hautListeAff = 615;
  int xSeparateur = 9810;
  int hautVolets = 2760;
  int gaucheFond = 7785, hautFond = 2265;
  int gaucheLibAffaire = 12300;
  int largeurDateDebut = 1200;
  int largeurInfoPlus = 5115;
  std::array<int, kOnglets> hautOnglets = {2910, 3345, 3765, 4200};
  int hautFrameDoc = 2900;
  int gaucheListeSuivi = 120, hautListeSuivi = 480;
  int gaucheTexteSaisi = 120, largeurValiderSaisie = 330;
};

struct Volet {
  int gauche = 0;
  std::optional<int> largeur, hauteur;
  bool visible = false;
};

struct Disposition {
  std::optional<int> hauteurCadreListe, hauteurListeAff;
  int hautNouvelleAffaire = 0;
  int finLigneTitre = 0;
  std::array<Volet, kOnglets> volets;
  std::optional<int> finLignesVolets;
  std::optional<int> largeurFond, hauteurFond;
  std::optional<int> largeurLibAffaire;
  int gaucheDateDebut = 0;
  std::optional<int> largeurFrame1, largeurListeFin;
  std::optional<int> largeurFrameDoc, hauteurFrameDoc, largeurListeDoc, hauteurListeDoc;
  int finSeparateur = 0;
  int gaucheImage8 = 0;
  int hautEncadre = 0, hauteurEncadre = 345;
  std::optional<int> largeurListeSuivi, hauteurListeSuivi;
  int hautCadreSaisie = 0;
  std::optional<int> largeurCadreSaisie;
  int gaucheNouveauSuivi = 0, gaucheValiderSaisie = 0;
  std::optional<int> largeurTexteSaisi, largeurBandeSaisie;
  int gaucheInfoPlus = 0, gaucheFrame2 = 0;
  int ongletCourant = 0;
};

Disposition Disposer(int largeur, int hauteur, int onglet, const Conception& c = Conception());

// The tab captions, in order.
inline constexpr const char* kLibellesOnglets[] = {"INTERVENANTS", "SUIVI", "ELEMENTS", "DONNEES"};

}  // namespace DispositionAffaires
