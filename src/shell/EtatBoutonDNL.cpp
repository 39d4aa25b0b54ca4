/*
 * Keeps a button's face and caption height as plain state: hovering or pressing lights the face at
 * once, and three calls to Tic bring it back to normal.
 */
#include "shell/EtatBoutonDNL.h"

QColor EtatBoutonDNL::Couleur(Face face) {
  switch (face) {
    case Face::Bleu: return QColor(72, 113, 162);
    case Face::Bleuo: return QColor(85, 124, 170);
    case Face::BleuOO: return QColor(105, 139, 182);
    case Face::Orange: return QColor(128, 157, 196);
  }
  return QColor(72, 113, 162);
}

void EtatBoutonDNL::Survoler() { m_face = Face::Orange; }

void EtatBoutonDNL::Enfoncer() {
  // Only a caption at 45 moves to 60; one placed at 48 stays put.
  if (m_hautLibelle == kHautLibelle) m_hautLibelle = kHautEnfonce;
  m_face = Face::Orange;
}

void EtatBoutonDNL::Relacher() {
  if (m_hautLibelle == kHautEnfonce) m_hautLibelle = kHautLibelle;
}

void EtatBoutonDNL::Tic() {
  // Three tests in this order, so the face moves by one step per tick.
  if (m_face == Face::Bleuo) m_face = Face::Bleu;
  if (m_face == Face::BleuOO) m_face = Face::Bleuo;
  if (m_face == Face::Orange) m_face = Face::BleuOO;
}
