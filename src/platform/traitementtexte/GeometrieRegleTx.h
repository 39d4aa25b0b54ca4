#pragma once
// The ruler's measures and handles without a widget: where each margin,
// indent and tab stop stands, which one the pointer touches, and the
// measures once one is dropped (RegleTx draws them and takes the mouse).
//
// Measures are in twips, from the page's left edge for the margins and
// from the text's left edge for the indents and the tab stops.

#include <vector>

struct MesuresRegleTx {
  double largeurPage = 11906;
  double margeGauche = 850.5;
  double margeDroite = 850.5;
  double retraitGauche = 0;
  double premiereLigne = 0;  // from the left indent; below 0 a hanging first line
  double retraitDroit = 0;
  std::vector<double> tabulations;

  double LargeurTexte() const { return largeurPage - margeGauche - margeDroite; }
  bool operator==(const MesuresRegleTx&) const = default;
};

enum class PoigneeRegle { Aucune, MargeGauche, MargeDroite, RetraitGauche, PremiereLigne, RetraitDroit, Tabulation };

struct PriseRegle {
  PoigneeRegle poignee = PoigneeRegle::Aucune;
  int index = -1;  // of the tab stop
  bool operator==(const PriseRegle&) const = default;
};

// Where things stand on the ruler: x = origine + (twips from the page's
// left edge - left margin) * pixelsParTwip, so the origin is the text's left
// edge.
class GeometrieRegleTx {
 public:
  // The smallest text width and the step positions snap to (1 cm, 1 mm).
  static constexpr double LargeurMinimale = 567;
  static constexpr double Pas = 56.7;
  // How near the pointer must be to a handle, in pixels.
  static constexpr double Portee = 5;

  GeometrieRegleTx(double origine, double pixelsParTwip) : m_origine(origine), m_echelle(pixelsParTwip) {}

  double X(const MesuresRegleTx& m, double depuisPage) const;
  double DepuisPage(const MesuresRegleTx& m, double x) const;
  // The position of a handle, in twips from the page's left edge.
  static double Position(const MesuresRegleTx& m, const PriseRegle& prise);
  // The handle under x: in the upper band the first-line indent comes
  // first, in the lower band the left and right indents and the tab stops;
  // the margins in both.
  PriseRegle Toucher(const MesuresRegleTx& m, double x, bool bandeBasse) const;
  // The measures once the handle is dropped at x, snapped to the step and
  // kept inside the page (the text at least LargeurMinimale wide, the
  // indents inside the text). The first line keeps its place on the page
  // when the left indent moves.
  MesuresRegleTx Deplacer(const MesuresRegleTx& m, const PriseRegle& prise, double x) const;
  // A left tab stop added at x (snapped); index of the new stop, -1 when x
  // is outside the text.
  int AjouterTabulation(MesuresRegleTx& m, double x) const;

 private:
  double m_origine;
  double m_echelle;
};
