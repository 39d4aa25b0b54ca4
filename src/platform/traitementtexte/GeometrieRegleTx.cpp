/*
 * Converts between twips on the page and pixels on the ruler, finds the handle near the pointer
 * and works out the measures that a drag leads to. Hit testing goes from twips to pixels, a drop
 * goes back from pixels to twips, is snapped, then clamped. Moving a handle returns a changed
 * copy, while adding a tab stop alters the measures it is given.
 */
#include "platform/traitementtexte/GeometrieRegleTx.h"

#include <algorithm>
#include <cmath>

namespace {

// Snaps to the nearest multiple of the step: 1300.5 twips is 22.94 steps, so it becomes 23 steps,
// 1304.1.
double Arrondir(double twips) { return std::round(twips / GeometrieRegleTx::Pas) * GeometrieRegleTx::Pas; }

}  // namespace

double GeometrieRegleTx::X(const MesuresRegleTx& m, double depuisPage) const {
  return m_origine + (depuisPage - m.margeGauche) * m_echelle;
}

// Inverse of X for the same measures: with origin 20 and 1/15 pixel per twip, x = 50 is 450 twips
// into the text, 1300.5 from the page's edge with the default margin.
double GeometrieRegleTx::DepuisPage(const MesuresRegleTx& m, double x) const {
  return m.margeGauche + (x - m_origine) / m_echelle;
}

double GeometrieRegleTx::Position(const MesuresRegleTx& m, const PriseRegle& prise) {
  switch (prise.poignee) {
    case PoigneeRegle::MargeGauche:
      return m.margeGauche;
    case PoigneeRegle::MargeDroite:
      return m.largeurPage - m.margeDroite;
    case PoigneeRegle::RetraitGauche:
      return m.margeGauche + m.retraitGauche;
    case PoigneeRegle::PremiereLigne:
      return m.margeGauche + m.retraitGauche + m.premiereLigne;
    case PoigneeRegle::RetraitDroit:
      return m.largeurPage - m.margeDroite - m.retraitDroit;
    case PoigneeRegle::Tabulation:
      return prise.index >= 0 && prise.index < static_cast<int>(m.tabulations.size())
                 ? m.margeGauche + m.tabulations[prise.index]
                 : -1;
    case PoigneeRegle::Aucune:
      break;
  }
  return -1;
}

PriseRegle GeometrieRegleTx::Toucher(const MesuresRegleTx& m, double x, bool bandeBasse) const {
  std::vector<PriseRegle> candidats;
  if (bandeBasse) {
    candidats.push_back({PoigneeRegle::RetraitGauche});
    candidats.push_back({PoigneeRegle::RetraitDroit});
    for (int k = 0; k < static_cast<int>(m.tabulations.size()); ++k) candidats.push_back({PoigneeRegle::Tabulation, k});
  } else {
    candidats.push_back({PoigneeRegle::PremiereLigne});
  }
  candidats.push_back({PoigneeRegle::MargeGauche});
  candidats.push_back({PoigneeRegle::MargeDroite});
  // The nearest within reach; on a tie the first listed.
  PriseRegle trouve;
  double meilleure = Portee + 0.5;
  for (const PriseRegle& c : candidats) {
    const double ecart = std::abs(X(m, Position(m, c)) - x);
    // The small tolerance keeps rounding noise from letting a later handle win a tie. With no
    // indents, the left indent stands on the left margin and is the one taken in the lower band.
    if (ecart < meilleure - 1e-9) {
      meilleure = ecart;
      trouve = c;
    }
  }
  return trouve;
}

MesuresRegleTx GeometrieRegleTx::Deplacer(const MesuresRegleTx& m, const PriseRegle& prise, double x) const {
  MesuresRegleTx r = m;
  const double t = Arrondir(DepuisPage(m, x));
  const double texte = m.LargeurTexte();
  switch (prise.poignee) {
    case PoigneeRegle::MargeGauche:
      // The inner max keeps the upper bound from going below 0, since std::clamp needs its bounds
      // in order. On the default page the margin stops at 11906 - 850.5 - 567 = 10488.5.
      r.margeGauche = std::clamp(t, 0.0, std::max(0.0, m.largeurPage - m.margeDroite - LargeurMinimale));
      break;
    case PoigneeRegle::MargeDroite:
      r.margeDroite = std::clamp(m.largeurPage - t, 0.0, std::max(0.0, m.largeurPage - m.margeGauche - LargeurMinimale));
      break;
    case PoigneeRegle::RetraitGauche: {
      const double premiere = m.retraitGauche + m.premiereLigne;
      r.retraitGauche = std::clamp(t - m.margeGauche, 0.0, std::max(0.0, texte - m.retraitDroit - LargeurMinimale));
      // The first line is stored relative to the left indent, so it absorbs the move: indent 567
      // with first line -283.5, moved to 1134, gives -850.5.
      r.premiereLigne = premiere - r.retraitGauche;
      break;
    }
    case PoigneeRegle::PremiereLigne: {
      const double premiere = std::clamp(t - m.margeGauche, 0.0, std::max(0.0, texte - m.retraitDroit - LargeurMinimale));
      r.premiereLigne = premiere - m.retraitGauche;
      break;
    }
    case PoigneeRegle::RetraitDroit:
      // The limit is whichever of the left indent and the first line starts further right, so a
      // hanging first line does not count.
      r.retraitDroit = std::clamp(m.largeurPage - m.margeDroite - t, 0.0,
                                  std::max(0.0, texte - std::max(m.retraitGauche, m.retraitGauche + m.premiereLigne) -
                                                    LargeurMinimale));
      break;
    case PoigneeRegle::Tabulation:
      if (prise.index >= 0 && prise.index < static_cast<int>(r.tabulations.size()))
        r.tabulations[prise.index] = std::clamp(t - m.margeGauche, 0.0, texte);
      break;
    case PoigneeRegle::Aucune:
      break;
  }
  return r;
}

int GeometrieRegleTx::AjouterTabulation(MesuresRegleTx& m, double x) const {
  const double t = Arrondir(DepuisPage(m, x)) - m.margeGauche;
  if (t <= 0 || t >= m.LargeurTexte()) return -1;
  // Appended, not sorted in, so the indices of the existing stops stay valid during a drag.
  m.tabulations.push_back(t);
  return static_cast<int>(m.tabulations.size()) - 1;
}
