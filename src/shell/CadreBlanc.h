#pragma once
// A white panel with a soft shaded border of eight pictures (four corners
// over four edges), which reports a click on its white interior.

#include "shell/DispositionCadreBlanc.h"
#include "shell/OutilsControles.h"

#include <QRect>
#include <QWidget>
#include <array>

class QLabel;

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
