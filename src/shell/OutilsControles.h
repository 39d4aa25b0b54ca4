#pragma once
// What the program's own controls share: their pictures, fonts, the framed
// rectangles they draw, and mouse events in the form their hosts expect
// (buttons and keys as bit codes, positions in twips).

#include "core/CodesSouris.h"
#include "core/ImagesInstallees.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QVariantMap>

class QLabel;
class QPainter;
class QMouseEvent;
class QWidget;

// Design data of a control, saved and read by its host under property names.
using SacProprietes = QVariantMap;

namespace Controles {

QFont Police(const QString& famille, double points);

// One colour of a widget's palette.
void Colorer(QWidget* widget, QPalette::ColorRole role, const QColor& couleur);

// A transparent label of plain text, in Arial 8.25 pt unless told.
QLabel* NouveauLibelle(QWidget* parent, const QString& nom, const QColor& couleur, Qt::Alignment alignement,
                       const QFont& police = Police(QStringLiteral("Arial"), 8.25));

// A text of a property bag, the empty text by default; written only when not
// empty, as a default value is not stored.
QString TexteDuSac(const SacProprietes& sac, const QString& cle);
void MettreDansSac(SacProprietes& sac, const QString& cle, const QString& texte);

// A filled rectangle with a one-pixel frame, both inside zone.
void DessinerRectangle(QPainter& peintre, const QRect& zone, const QColor& fond, const QColor& trait);

// The arguments of a mouse event as the host receives them; X and Y in
// twips from the top-left corner of the part under the pointer.
struct Souris {
  int bouton = 0;
  int touches = 0;
  float x = 0;
  float y = 0;
};
// For a press or a release: the button that changed; for a move: the buttons
// held.
Souris ArgumentsSouris(const QMouseEvent* evenement);

// Parts that cover a control without raising anything: a press, move or
// release over them reaches neither the part below nor the host.
class AvaleurSouris : public QObject {
 public:
  using QObject::QObject;
  void Surveiller(QWidget* partie);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
};

bool EstEvenementSouris(const QEvent* evenement);

}  // namespace Controles
