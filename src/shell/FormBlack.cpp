/*
 * A frameless tool window filled by one stretched picture and shown without taking the focus; the
 * constructor loads the picture, and a resize fits it to the window again.
 */
#include "shell/FormBlack.h"

#include "core/Principale.h"
#include "shell/OutilsControles.h"

#include <QLabel>
#include <QPixmap>

FormBlack::FormBlack(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_image1(new QLabel(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, Qt::white);
  m_image1->setObjectName(QStringLiteral("Image1"));
  m_image1->setScaledContents(true);
  const QPixmap noir(Principale::CheminInitial + QStringLiteral("/Images/black.bmp"));
  m_image1->setPixmap(noir);
  // Without its picture the backdrop is black all the same.
  if (noir.isNull()) Controles::Colorer(this, QPalette::Window, Qt::black);
}

void FormBlack::resizeEvent(QResizeEvent* evenement) {
  // Scaled contents make the picture follow the label, so sizing the label is enough.
  m_image1->setGeometry(rect());
  QWidget::resizeEvent(evenement);
}
