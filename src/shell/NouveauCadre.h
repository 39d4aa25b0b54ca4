#pragma once
// A framed container: a white panel with a blue header band, a line under the
// band and a thin frame, all fitted to the panel's size. The host places its
// own controls inside.

#include <QWidget>

class NouveauCadre : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHauteurEntete = 330;  // twips

  explicit NouveauCadre(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
};
