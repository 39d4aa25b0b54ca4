/*
 * Shows a text on a coloured box and hands the mouse to the host as signals. A resize updates
 * m_disposition from the new size and the icon's state, then Placer moves the labels and asks for
 * a repaint, which draws the box from the same m_disposition. Text and colour are set apart from
 * the layout. Mouse events come from the box's own handlers or, over the text, through the event
 * filter, and both ways end in Transmettre.
 */
#include "shell/CadreEvt.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

CadreEvt::CadreEvt(QWidget* parent)
    : QWidget(parent),
      m_label1(Controles::NouveauLibelle(this, QStringLiteral("Label1"), Qt::white, Qt::AlignLeft | Qt::AlignTop)),
      m_ext(new QLabel(this)),
      m_planning(new QLabel(this)),
      m_couleur(EvenementCadre::Couleur(QString())) {
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, Qt::white);

  m_label1->setWordWrap(true);
  // Tracking is set per widget: the label and the box below each need it to report moves without a
  // button held.
  m_label1->setMouseTracking(true);
  m_label1->installEventFilter(this);

  m_ext->setObjectName(QStringLiteral("Ext"));
  m_ext->setPixmap(Controles::Image(QStringLiteral("Deplacement.png")));
  m_ext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_ext->hide();
  m_planning->setObjectName(QStringLiteral("Planning"));
  m_planning->setScaledContents(true);
  m_planning->setPixmap(Controles::Image(QStringLiteral("Planning.png")));
  m_planning->hide();
  m_avaleur.Surveiller(m_ext);
  m_avaleur.Surveiller(m_planning);
  // Stacking from the bottom: the box (painted), the text, the icon, the
  // planning picture.
  m_ext->raise();
  m_planning->raise();
  setMouseTracking(true);
  // Qt holds back the resize event of a widget not yet shown, so Placer is called here to lay the
  // parts out at once.
  resize(Twips::VersPixels(m_disposition.cadre1.width()), Twips::VersPixels(m_disposition.cadre1.height()));
  Placer();
}

QString CadreEvt::Text() const { return m_label1->text(); }

void CadreEvt::DefinirText(const QString& texte) {
  m_label1->setText(texte);
  // The label makes room for the icon at the next resize only.
  m_ext->setVisible(EvenementCadre::EstDeplacement(texte));
  Q_EMIT ProprieteModifiee(QStringLiteral("Text"));
}

void CadreEvt::DefinirBackColor(const QString& code) {
  // The code is kept beside the colour because EcrireProprietes saves the code, not the colour.
  m_codeCouleur = code;
  m_couleur = EvenementCadre::Couleur(code);
  update();
  Q_EMIT ProprieteModifiee(QStringLiteral("BackColor"));
}

void CadreEvt::LireProprietes(const SacProprietes& sac) {
  // Set on the label directly, so that loading raises no ProprieteModifiee.
  m_label1->setText(Controles::TexteDuSac(sac, QStringLiteral("Text")));
  // The colour waits until the host writes BackColor.
  m_codeCouleur = Controles::TexteDuSac(sac, QStringLiteral("BackColor"));
}

SacProprietes CadreEvt::EcrireProprietes() const {
  SacProprietes sac;
  Controles::MettreDansSac(sac, QStringLiteral("Text"), m_label1->text());
  Controles::MettreDansSac(sac, QStringLiteral("BackColor"), m_codeCouleur);
  return sac;
}

void CadreEvt::Placer() {
  auto enPixels = [](const QRect& r) { return Twips::Rectangle(r.x(), r.y(), r.width(), r.height()); };
  m_label1->setGeometry(enPixels(m_disposition.libelle));
  m_ext->setGeometry(enPixels(m_disposition.ext));
  m_planning->setGeometry(enPixels(m_disposition.planning));
  // The layout alone decides whether this picture shows, while the icon follows the text.
  m_planning->setVisible(m_disposition.planningVisible);
  update();
}

void CadreEvt::resizeEvent(QResizeEvent*) {
  // Whether the icon is to be shown: the box itself may not be visible yet.
  const bool extVisible = !m_ext->isHidden();
  m_disposition.Redimensionner(Twips::DepuisPixels(width()), Twips::DepuisPixels(height()), extVisible);
  Placer();
}

void CadreEvt::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  const QRect& c = m_disposition.cadre1;
  // Fill and line share the colour, so the box shows no distinct outline.
  Controles::DessinerRectangle(peintre, Twips::Rectangle(c.x(), c.y(), c.width(), c.height()), m_couleur, m_couleur);
}

void CadreEvt::Transmettre(QMouseEvent* evenement) {
  evenement->accept();
  // Qt puts this event in place of the second press: a double click reaches the host as MouseDown,
  // MouseUp, DblClick, MouseUp.
  if (evenement->type() == QEvent::MouseButtonDblClick) {
    Q_EMIT DblClick();
    return;
  }
  const Controles::Souris a = Controles::ArgumentsSouris(evenement);
  switch (evenement->type()) {
    case QEvent::MouseMove: Q_EMIT MouseMove(a.bouton, a.touches, a.x, a.y); break;
    case QEvent::MouseButtonPress: Q_EMIT MouseDown(a.bouton, a.touches, a.x, a.y); break;
    case QEvent::MouseButtonRelease: Q_EMIT MouseUp(a.bouton, a.touches, a.x, a.y); break;
    default: break;
  }
}

bool CadreEvt::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != m_label1 || !Controles::EstEvenementSouris(evenement)) return QWidget::eventFilter(objet, evenement);
  // The position is still counted from the label's corner, not the box's.
  Transmettre(static_cast<QMouseEvent*>(evenement));
  return true;
}

void CadreEvt::mouseMoveEvent(QMouseEvent* evenement) { Transmettre(evenement); }
void CadreEvt::mousePressEvent(QMouseEvent* evenement) { Transmettre(evenement); }
void CadreEvt::mouseReleaseEvent(QMouseEvent* evenement) { Transmettre(evenement); }
void CadreEvt::mouseDoubleClickEvent(QMouseEvent* evenement) { Transmettre(evenement); }
