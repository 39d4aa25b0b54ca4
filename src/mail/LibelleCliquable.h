#pragma once
// A label that answers a left click, under the hand pointer: the numbers and
// outcomes of the call dialog, the links of the SMS window, the send picture
// and the labels of the chat.

#include <QLabel>
#include <QMouseEvent>
#include <functional>

class LibelleCliquable : public QLabel {
 public:
  LibelleCliquable(const QString& texte, std::function<void()> clic, QWidget* parent)
      : QLabel(texte, parent), m_clic(std::move(clic)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* evenement) override {
    if (evenement->button() == Qt::LeftButton) m_clic();
  }

 private:
  std::function<void()> m_clic;
};
