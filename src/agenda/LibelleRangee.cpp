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
  // The text's own line breaks: new lines of the layout for a text, blanks
  // for a title. A plain "\n" is no break for the layout, and drawn inside
  // one line's place it would print two lines over each other.
  QString propre = QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  propre.replace(u'\n', plusieursLignes ? QChar(QChar::LineSeparator) : QChar(u' '));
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
    // A last line that ends at one of the text's breaks keeps its end and
    // says that lines follow.
    const bool finDeLigne = plusieursLignes && fin > 0 && propre.at(fin - 1) == QChar::LineSeparator;
    const QString suite = finDeLigne ? derniere.trimmed() + QChar(0x2026)
                                     : QString(plusieursLignes ? derniere + propre.mid(fin) : propre).replace(QChar::LineSeparator, u' ');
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
