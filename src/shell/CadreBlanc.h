#pragma once
// A white panel with a soft shaded border of eight pictures (four corners
// over four edges), which reports a click on its white interior.

#include "shell/OutilsControles.h"

#include <QRect>
#include <QWidget>
#include <array>

class QLabel;

// Places of the border pictures, in twips, for a panel of W by H twips.
struct DispositionCadreBlanc {
  enum Partie { CoinHautGauche, CoinHautDroit, CoinBasGauche, CoinBasDroit, Haut, Gauche, Droit, Bas, NombreParties };

  std::array<QRect, NombreParties> parties;

  // As designed, for a panel of 3525 by 3000.
  static DispositionCadreBlanc Dessin();
  static DispositionCadreBlanc Pour(int largeur, int hauteur);
};

class CadreBlanc : public QWidget {
  Q_OBJECT
  // Its parts are its own: window translation stops at the control.
  Q_CLASSINFO("ControleUtilisateur", "oui")

 public:
  explicit CadreBlanc(QWidget* parent = nullptr);

  QLabel* Partie(DispositionCadreBlanc::Partie partie) const { return m_parties.at(partie); }

 Q_SIGNALS:
  void Click();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  std::array<QLabel*, DispositionCadreBlanc::NombreParties> m_parties{};
  Controles::AvaleurSouris m_avaleur;
  bool m_presse = false;
};
