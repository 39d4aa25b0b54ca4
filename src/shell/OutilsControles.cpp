/*
 * Small helpers that the controls call for fonts, palette colours, labels, stored texts, framed
 * rectangles and mouse events. Most are free functions without state, each working on what its
 * caller passes in. The exception is an event filter object, which a host attaches to the parts
 * that must swallow the mouse; EstEvenementSouris decides which events it stops.
 */
#include "shell/OutilsControles.h"

#include "core/Principale.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace Controles {

QFont Police(const QString& famille, double points) {
  QFont police(famille);
  police.setPointSizeF(points);
  police.setStyleHint(QFont::SansSerif);
  return police;
}

void Colorer(QWidget* widget, QPalette::ColorRole role, const QColor& couleur) {
  // Works on a copy of the widget's own palette, so the other roles keep their colours.
  QPalette palette = widget->palette();
  palette.setColor(role, couleur);
  widget->setPalette(palette);
}

QLabel* NouveauLibelle(QWidget* parent, const QString& nom, const QColor& couleur, Qt::Alignment alignement,
                       const QFont& police) {
  auto* libelle = new QLabel(parent);
  libelle->setObjectName(nom);
  libelle->setTextFormat(Qt::PlainText);
  libelle->setAlignment(alignement);
  libelle->setFont(police);
  Colorer(libelle, QPalette::WindowText, couleur);
  return libelle;
}

QString TexteDuSac(const SacProprietes& sac, const QString& cle) { return sac.value(cle, QString()).toString(); }

void MettreDansSac(SacProprietes& sac, const QString& cle, const QString& texte) {
  // An empty text leaves the bag untouched; TexteDuSac gives the empty text back for the missing
  // key.
  if (!texte.isEmpty()) sac.insert(cle, texte);
}

void DessinerRectangle(QPainter& peintre, const QRect& zone, const QColor& fond, const QColor& trait) {
  if (zone.isEmpty()) return;
  peintre.fillRect(zone, fond);
  peintre.setPen(trait);
  // Without a brush, drawRect only traces the outline and leaves the fill just painted visible.
  peintre.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the frame of a QRect one pixel past its right and
  // bottom edges.
  peintre.drawRect(zone.adjusted(0, 0, -1, -1));
}

Souris ArgumentsSouris(const QMouseEvent* evenement) {
  const bool deplacement = evenement->type() == QEvent::MouseMove;
  const QPointF position = evenement->position();
  // In a move event button() is NoButton, hence buttons() there. Positions are multiplied by the
  // twips of one pixel rather than rounded first: at 15 twips per pixel, x = 10.5 gives 157.5.
  return Souris{CodeBoutons(deplacement ? evenement->buttons() : Qt::MouseButtons(evenement->button())),
                CodeTouches(evenement->modifiers()), static_cast<float>(Twips::DepuisPixels(1) * position.x()),
                static_cast<float>(Twips::DepuisPixels(1) * position.y())};
}

bool EstEvenementSouris(const QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return true;
    default:
      return false;
  }
}

void AvaleurSouris::Surveiller(QWidget* partie) { partie->installEventFilter(this); }

bool AvaleurSouris::eventFilter(QObject* objet, QEvent* evenement) {
  if (!EstEvenementSouris(evenement)) return QObject::eventFilter(objet, evenement);
  // Accepting keeps the event from passing on to the parent widget; returning true keeps it from
  // the watched part itself.
  evenement->accept();
  return true;
}

}  // namespace Controles
