#pragma once
// A picture control of the menu band: shows one picture of the install
// folder's images, at its own size unless it stretches it, and reports the
// pointer's moves (position in twips) and the clicks on it.

#include <QLabel>

class ImageBande : public QLabel {
  Q_OBJECT

 public:
  explicit ImageBande(QWidget* parent = nullptr);

  // Loads the picture of that file name from the set the screen ratio
  // chooses; the control then takes the picture's size unless it stretches
  // it. False, with the control unchanged, when the file cannot be read.
  bool ChargerImage(const QString& fichier);
  void RetirerImage();
  bool AImage() const { return !m_fichier.isEmpty(); }
  // File name of the picture shown, as the install folder holds it
  // ("NewMenu3H-120.bmp"); empty without a picture.
  QString Fichier() const { return m_fichier; }

  void DefinirEtire(bool etire) { setScaledContents(etire); }
  bool Etire() const { return hasScaledContents(); }

 Q_SIGNALS:
  // Buttons and keys as bit codes, X and Y in twips inside the control.
  void Deplacement(int bouton, int touches, int x, int y);
  void Clic();

 protected:
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  QString m_fichier;
  bool m_presse = false;
};
