/*
 * Shows a picture in a label and turns raw mouse events into the Deplacement and Clic signals.
 * m_fichier is set only after a successful load and emptied on removal, so AImage follows what is
 * shown.
 */
#include "shell/ImageBande.h"

#include "shell/OutilsControles.h"

#include <QMouseEvent>

ImageBande::ImageBande(QWidget* parent) : QLabel(parent) {
  // Moves are reported even with no button held down.
  setMouseTracking(true);
  setAttribute(Qt::WA_TranslucentBackground);
}

bool ImageBande::ChargerImage(const QString& fichier) {
  const QPixmap image = Controles::Image(fichier);
  if (image.isNull()) return false;
  setPixmap(image);
  // A stretched control keeps its size, which lets a caller animate its width.
  if (!Etire()) resize(image.deviceIndependentSize().toSize());
  m_fichier = Controles::NomDuJeu(fichier);
  return true;
}

void ImageBande::RetirerImage() {
  clear();
  m_fichier.clear();
}

void ImageBande::mouseMoveEvent(QMouseEvent* evenement) {
  const Controles::Souris souris = Controles::ArgumentsSouris(evenement);
  Q_EMIT Deplacement(souris.bouton, souris.touches, qRound(souris.x), qRound(souris.y));
}

void ImageBande::mousePressEvent(QMouseEvent* evenement) {
  m_presse = evenement->button() == Qt::LeftButton;
}

void ImageBande::mouseReleaseEvent(QMouseEvent* evenement) {
  // A click needs a left press and a left release inside the control. Pressing another button in
  // between clears m_presse and cancels it.
  const bool clic = m_presse && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
  m_presse = false;
  if (clic) Q_EMIT Clic();
}
