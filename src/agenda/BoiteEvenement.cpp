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

RelaisCadre::RelaisCadre(QWidget* cadre, Rappel rappel) : QObject(cadre), m_cadre(cadre), m_rappel(std::move(rappel)) {
  connect(cadre, SIGNAL(MouseMove(int,int,float,float)), this, SLOT(MouseMove(int,int,float,float)));
  connect(cadre, SIGNAL(MouseDown(int,int,float,float)), this, SLOT(MouseDown(int,int,float,float)));
  connect(cadre, SIGNAL(MouseUp(int,int,float,float)), this, SLOT(MouseUp(int,int,float,float)));
  connect(cadre, SIGNAL(DblClick()), this, SLOT(DblClick()));
}

void RelaisCadre::MouseMove(int b, int t, float x, float y) { m_rappel(m_cadre, QEvent::MouseMove, b, t, x, y); }
void RelaisCadre::MouseDown(int b, int t, float x, float y) { m_rappel(m_cadre, QEvent::MouseButtonPress, b, t, x, y); }
void RelaisCadre::MouseUp(int b, int t, float x, float y) { m_rappel(m_cadre, QEvent::MouseButtonRelease, b, t, x, y); }
void RelaisCadre::DblClick() { m_rappel(m_cadre, QEvent::MouseButtonDblClick, 0, 0, 0, 0); }
