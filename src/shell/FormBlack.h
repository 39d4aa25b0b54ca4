#pragma once
// The dark backdrop that a floating window places behind itself as a
// shadow: a borderless window filled with a black picture stretched to its
// size, made translucent by its user.

#include <QWidget>

class QLabel;

class FormBlack : public QWidget {
  Q_OBJECT

 public:
  explicit FormBlack(QWidget* parent = nullptr);
  QLabel* Image1() const { return m_image1; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  QLabel* m_image1;
};
