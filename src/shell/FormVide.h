#pragma once

#include <QWidget>

// The cover laid over the main window's work area while the first screens
// load: borderless, always on top; a click closes it.
class FormVide : public QWidget {
  Q_OBJECT

 public:
  explicit FormVide(QWidget* parent = nullptr);
  // Places and sizes the cover over the main window and fades it in.
  void Charger();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  bool m_ferme = false;
};
