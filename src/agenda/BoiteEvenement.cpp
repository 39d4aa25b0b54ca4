/*
 * Draws one calendar event as a framed, word-wrapped label and turns the mouse events it receives
 * into signals for the host. Positions are sent in twips, measured from the box's own corner, with
 * buttons and keys passed through CodeBoutons and CodeTouches.
 */
#include "agenda/BoiteEvenement.h"

#include "core/CodesSouris.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

float EnTwips(double pixels) { return float(Twips::DepuisPixels(1) * pixels); }

}  // namespace

BoiteEvenement::BoiteEvenement(QWidget* parent) : QFrame(parent), m_texte(new QLabel(this)) {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setMouseTracking(true);
  m_texte->setWordWrap(true);
  m_texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Without this the label, which covers nearly the whole frame, would receive the mouse events
  // before the box's handlers.
  m_texte->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString BoiteEvenement::Text() const { return m_texte->text(); }
void BoiteEvenement::DefinirText(const QString& texte) { m_texte->setText(texte); }

void BoiteEvenement::resizeEvent(QResizeEvent*) { m_texte->setGeometry(rect().adjusted(2, 1, -2, -1)); }

void BoiteEvenement::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  Q_EMIT MouseMove(CodeBoutons(e->buttons()), CodeTouches(e->modifiers()), EnTwips(e->position().x()), EnTwips(e->position().y()));
}
void BoiteEvenement::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // button() is the one that changed; a move has none, so mouseMoveEvent sends the held set from
  // buttons().
  Q_EMIT MouseDown(CodeBoutons(e->button()), CodeTouches(e->modifiers()), EnTwips(e->position().x()), EnTwips(e->position().y()));
}
void BoiteEvenement::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  Q_EMIT MouseUp(CodeBoutons(e->button()), CodeTouches(e->modifiers()), EnTwips(e->position().x()), EnTwips(e->position().y()));
}
void BoiteEvenement::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  Q_EMIT DblClick();
}
