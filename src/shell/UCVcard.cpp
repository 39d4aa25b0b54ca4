#include "shell/UCVcard.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QResizeEvent>
#include <cmath>

UCVcard::UCVcard(QWidget* parent)
    : QWidget(parent),
      m_image(new QLabel(this)),
      m_nom(Controles::NouveauLibelle(this, QStringLiteral("Nom"), QColor(128, 128, 128), Qt::AlignLeft | Qt::AlignTop,
                                      Controles::Police(QStringLiteral("Arial"), 12))) {
  m_image->setObjectName(QStringLiteral("ImageVCard"));
  m_image->setScaledContents(true);
  m_image->setPixmap(Controles::Image(QStringLiteral("VCard.png")));
  m_nom->setWordWrap(true);
  m_nom->setGeometry(Twips::Rectangle(135, 105, 3465, 1410));
  resize(Twips::VersPixels(3765), Twips::VersPixels(1710));
}

QString UCVcard::Text() const { return m_nom->text(); }

// Not marked as changed, unlike the other controls' texts.
void UCVcard::DefinirText(const QString& texte) { m_nom->setText(texte); }

void UCVcard::LireProprietes(const SacProprietes& sac) {
  m_nom->setText(Controles::TexteDuSac(sac, QStringLiteral("Text")));
}

SacProprietes UCVcard::EcrireProprietes() const {
  SacProprietes sac;
  Controles::MettreDansSac(sac, QStringLiteral("Text"), m_nom->text());
  return sac;
}

int UCVcard::TaillePolice(int hauteur) {
  // Halves go to the even number.
  return static_cast<int>(std::nearbyint(hauteur / 145.0));
}

void UCVcard::resizeEvent(QResizeEvent*) {
  const int voulue = Twips::VersPixels(Twips::DepuisPixels(width()) * kProportion);
  if (height() != voulue) {
    // The next resize event lays the card out at its own height.
    resize(width(), voulue);
    return;
  }
  m_image->setGeometry(0, 0, width(), height());
  // A font has at least one point.
  const int taille = std::max(1, TaillePolice(Twips::DepuisPixels(height())));
  QFont police = m_nom->font();
  police.setPointSize(taille);
  m_nom->setFont(police);
}
