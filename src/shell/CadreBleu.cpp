/*
 * Paints a frame on a light blue ground and lays a white area, a caption and a strip over it.
 * Painting and resizing both ask DispositionCadreBleu with the current size, so that the frame and
 * the parts agree. Mouse events of the white area reach the control through its event filter,
 * which turns them into MouseMove and Click; m_presseSurFond links a press to its release.
 */
#include "shell/CadreBleu.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kBleuClair(192, 201, 255);
const QColor kTrait(119, 136, 170);
const QColor kGrisFonce(64, 64, 64);

QRect EnPixels(const QRect& twips) {
  return Twips::Rectangle(twips.x(), twips.y(), twips.width(), twips.height());
}

QWidget* PartieBlanche(QWidget* parent, const QString& nom) {
  auto* partie = new QWidget(parent);
  partie->setObjectName(nom);
  // Without this a plain child widget would not paint its Window colour.
  partie->setAutoFillBackground(true);
  Controles::Colorer(partie, QPalette::Window, Qt::white);
  return partie;
}

}  // namespace

CadreBleu::CadreBleu(QWidget* parent)
    : QWidget(parent),
      m_imageFond(PartieBlanche(this, QStringLiteral("ImageFond"))),
      m_libelle(Controles::NouveauLibelle(this, QStringLiteral("Libelle"), kGrisFonce, Qt::AlignLeft | Qt::AlignTop)),
      m_image1(PartieBlanche(this, QStringLiteral("Image1"))) {
  // Stacking from the bottom: the frame (painted), the inner area, the
  // caption, the strip.
  m_image1->raise();
  // Moves must arrive with no button held too.
  m_imageFond->setMouseTracking(true);
  m_imageFond->installEventFilter(this);
  m_avaleur.Surveiller(m_libelle);
  m_avaleur.Surveiller(m_image1);
  resize(Twips::VersPixels(4815), Twips::VersPixels(825));
}

QString CadreBleu::Text() const { return m_libelle->text(); }

void CadreBleu::DefinirText(const QString& texte) {
  m_libelle->setText(texte);
  Q_EMIT ProprieteModifiee(QStringLiteral("Text"));
}

void CadreBleu::LireProprietes(const SacProprietes& sac) {
  // Written straight to the label: loading raises no ProprieteModifiee, unlike DefinirText.
  m_libelle->setText(Controles::TexteDuSac(sac, QStringLiteral("Text")));
}

SacProprietes CadreBleu::EcrireProprietes() const {
  SacProprietes sac;
  Controles::MettreDansSac(sac, QStringLiteral("Text"), m_libelle->text());
  return sac;
}

// Takes the mouse events of m_imageFond and returns true, so the area does not handle them itself;
// everything else goes to the base class.
bool CadreBleu::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != m_imageFond || !Controles::EstEvenementSouris(evenement)) return QWidget::eventFilter(objet, evenement);
  const auto* souris = static_cast<QMouseEvent*>(evenement);
  switch (evenement->type()) {
    case QEvent::MouseMove: {
      const Controles::Souris a = Controles::ArgumentsSouris(souris);
      Q_EMIT MouseMove(a.bouton, a.touches, a.x, a.y);
      break;
    }
    case QEvent::MouseButtonPress:
      m_presseSurFond = souris->button() == Qt::LeftButton;
      break;
    case QEvent::MouseButtonRelease:
      // The release must fall inside the area. A double click raises Click once, since its second
      // press comes as another event type and leaves the flag down.
      if (m_presseSurFond && souris->button() == Qt::LeftButton && m_imageFond->rect().contains(souris->position().toPoint())) {
        m_presseSurFond = false;
        Q_EMIT Click();
      }
      break;
    default:
      break;
  }
  return true;
}

void CadreBleu::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), kBleuClair);
  const auto d = DispositionCadreBleu::Pour(Twips::DepuisPixels(width()), Twips::DepuisPixels(height()));
  Controles::DessinerRectangle(peintre, EnPixels(d.cadre1), Qt::white, kTrait);
}

void CadreBleu::resizeEvent(QResizeEvent*) {
  const auto d = DispositionCadreBleu::Pour(Twips::DepuisPixels(width()), Twips::DepuisPixels(height()));
  m_libelle->setGeometry(EnPixels(d.libelle));
  m_imageFond->setGeometry(EnPixels(d.imageFond));
  m_image1->setGeometry(EnPixels(d.image1));
}

// The frame and the band around the inner area raise nothing.
void CadreBleu::mousePressEvent(QMouseEvent* evenement) { evenement->accept(); }
// Accepting keeps Qt from handing the event to the parent widget.
void CadreBleu::mouseReleaseEvent(QMouseEvent* evenement) { evenement->accept(); }
