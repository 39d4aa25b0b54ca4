/*
 * Builds a small notice of fixed size from a text, a drawn picture and one button, placed in twips
 * and centred on the screen. It keeps no state and does not close itself on Ok: it only passes the
 * click on, and the window that opened it finishes the hiding and closes it.
 */
#include "remote/FormReduire.h"

#include "platform/Twips.h"
#include "remote/BoutonDNL.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace remote {

namespace {

// The notification area with an arrow towards the program's icon, drawn
// here (248 x 86 pixels, as the design's picture).
QPixmap ImageZoneNotification() {
  QPixmap image(248, 86);
  image.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.fillRect(QRect(0, 56, 248, 30), QColor(0x1F, 0x3A, 0x60));
  // The squares start at x = 120, 148, 176 and 204. The last is painted over just below in another
  // colour, and the arrow drawn afterwards ends at (208, 54), right above it.
  for (int i = 0; i < 4; ++i) peintre.fillRect(QRect(120 + i * 28, 62, 18, 18), QColor(0xC8, 0xD4, 0xE4));
  peintre.fillRect(QRect(204, 62, 18, 18), QColor(0xDF, 0xA8, 0x72));
  peintre.setPen(QPen(QColor(0xC0, 0x40, 0x00), 3));
  peintre.drawLine(QPoint(150, 14), QPoint(208, 54));
  peintre.drawLine(QPoint(208, 54), QPoint(196, 52));
  peintre.drawLine(QPoint(208, 54), QPoint(204, 43));
  return image;
}

}  // namespace

FormReduire::FormReduire(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Dunlith WA"));
  setFixedSize(Twips::VersPixels(3720), Twips::VersPixels(2844));
  auto* texte = new QLabel(
      QStringLiteral("Une fois masquée, l'application reste accessible dans la barre de tâche, programmes en cours "
                     "d'exécution"),
      this);
  texte->setObjectName(QStringLiteral("Label1"));
  texte->setWordWrap(true);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(9.6);
  texte->setFont(police);
  texte->setStyleSheet(QStringLiteral("color: #404040;"));
  texte->setGeometry(Twips::Rectangle(180, 180, 3420, 1140));
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setPixmap(ImageZoneNotification());
  // The label is smaller than the picture: at 15 twips a pixel, 2976 x 1032 makes about 198 x 69,
  // so the 248 x 86 picture is shrunk to fit.
  image->setScaledContents(true);
  image->setGeometry(Twips::Rectangle(0, 1020, 2976, 1032));
  // The picture starts at 1020 twips while the text runs to 1320; lowered, it leaves the text
  // readable.
  image->lower();
  m_ok = new BoutonDNL(this);
  m_ok->setObjectName(QStringLiteral("BoutonDNL1"));
  m_ok->DefinirLibelle(QStringLiteral("Ok"));
  m_ok->setGeometry(Twips::Rectangle(975, 2430, 1740, 300));
  connect(m_ok, &BoutonDNL::Click, this, &FormReduire::Ok);
  if (const QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
}

}  // namespace remote
