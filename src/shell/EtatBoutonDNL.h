#pragma once

#include <QColor>

// The looks of the push button BoutonDNL, apart from its widget.
class EtatBoutonDNL {
 public:
  // The one-colour pictures the face can show, from normal to lit.
  enum class Face { Bleu, Bleuo, BleuOO, Orange };

  static constexpr int kHautLibelle = 45;    // twips
  static constexpr int kHautEnfonce = 60;    // one pixel lower

  static QColor Couleur(Face face);

  Face FaceCourante() const { return m_face; }
  int HautLibelle() const { return m_hautLibelle; }
  // The caption's top as placed by its host (48 at 120 dots per inch).
  void PlacerLibelle(int haut) { m_hautLibelle = haut; }

  void Survoler();
  void Enfoncer();
  void Relacher();
  // One step of the fade back: lit, then two softer blues, then normal.
  void Tic();

 private:
  Face m_face = Face::Bleu;
  int m_hautLibelle = kHautLibelle;
};
