#include "agenda/LibelleRangee.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

LibelleRangee::LibelleRangee(QWidget* parent, bool plusieursLignes)
    : QLabel(parent), m_plusieursLignes(plusieursLignes) {}

QStringList LibelleRangee::LignesQuiTiennent(const QString& texte, const QFont& police, int largeur, int hauteur,
                                             bool plusieursLignes) {
  const QFontMetrics mesures(police);
  const QString propre = plusieursLignes ? texte : QString(texte).replace(u'\n', u' ');
  if (propre.isEmpty() || largeur <= 0) return {};
  const int maximum = plusieursLignes ? std::max(1, hauteur / mesures.lineSpacing()) : 1;
  QStringList lignes;
  QTextLayout disposition(propre, police);
  QTextOption option;
  option.setWrapMode(plusieursLignes ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  disposition.setTextOption(option);
  disposition.beginLayout();
  int fin = 0;
  while (lignes.size() < maximum) {
    QTextLine ligne = disposition.createLine();
    if (!ligne.isValid()) break;
    ligne.setLineWidth(largeur);
    lignes << propre.mid(ligne.textStart(), ligne.textLength());
    fin = ligne.textStart() + ligne.textLength();
  }
  disposition.endLayout();
  const bool resteDuTexte = !propre.mid(fin).trimmed().isEmpty();
  if (lignes.isEmpty()) return {};
  QString& derniere = lignes.last();
  if (!plusieursLignes || resteDuTexte) {
    // What is left goes after the last line, for the cut to fall at its end.
    const QString suite = plusieursLignes ? derniere + propre.mid(fin) : propre;
    derniere = mesures.elidedText(suite.trimmed(), Qt::ElideRight, largeur);
  }
  for (QString& ligne : lignes) ligne = ligne.trimmed();
  return lignes;
}

QStringList LibelleRangee::LignesMontrees() const {
  const QRect place = contentsRect();
  return LignesQuiTiennent(text(), font(), place.width(), place.height(), m_plusieursLignes);
}

void LibelleRangee::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.setFont(font());
  peintre.setPen(palette().color(foregroundRole()));
  const QRect place = contentsRect();
  const int interligne = QFontMetrics(font()).lineSpacing();
  const QStringList lignes = LignesMontrees();
  // One line stands in the middle of its place, as a label's text does;
  // several start at the top.
  int haut = place.top();
  if (!m_plusieursLignes || (alignment() & Qt::AlignVCenter)) haut += std::max(0, (place.height() - interligne * int(lignes.size())) / 2);
  for (const QString& ligne : lignes) {
    peintre.drawText(QRect(place.left(), haut, place.width(), interligne), Qt::AlignLeft | Qt::AlignVCenter, ligne);
    haut += interligne;
  }
}

bool LibelleRangee::Coupe() const {
  const QStringList lignes = LignesMontrees();
  return !lignes.isEmpty() && lignes.last().endsWith(QChar(0x2026));
}

bool LibelleRangee::event(QEvent* evenement) {
  if (evenement->type() != QEvent::ToolTip) return QLabel::event(evenement);
  // The whole text, only when the label leaves some of it out.
  if (Coupe()) QToolTip::showText(static_cast<QHelpEvent*>(evenement)->globalPos(), text(), this);
  else QToolTip::hideText();
  return true;
}
