/*
 * Makes a button out of a coloured face and two labels with the same text, laid over each other.
 * Mouse events on Label1 reach the button through its event filter and change m_etat, from which
 * the face colour and the caption's height are read. A timer then moves the state on, tick by
 * tick, until the face is blue again. On release Label3 replaces Label1 for as long as the
 * handlers of Click run.
 */
#include "shell/BoutonDNL.h"

#include "platform/Twips.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kHauteurLibelle = 228;  // twips
const QColor kBlanc(255, 255, 255);
const QColor kCouleurClic(192, 64, 0);

QCursor PointeurDuBouton() {
  const QPixmap main = Controles::Image(QStringLiteral("MainBouton.png"));
  // Without the picture the standard hand is used. With it, the active point is the top left
  // corner.
  if (main.isNull()) return QCursor(Qt::PointingHandCursor);
  return QCursor(main, 0, 0);
}

}  // namespace

BoutonDNL::BoutonDNL(QWidget* parent)
    : QWidget(parent),
      m_label1(Controles::NouveauLibelle(this, QStringLiteral("Label1"), kBlanc, Qt::AlignHCenter | Qt::AlignTop)),
      m_label3(Controles::NouveauLibelle(this, QStringLiteral("Label3"), kCouleurClic, Qt::AlignHCenter | Qt::AlignTop)) {
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(Twips::VersPixels(kHauteur));
  setCursor(PointeurDuBouton());
  Controles::Colorer(this, QPalette::Window, palette().color(QPalette::Base));
  m_label3->hide();
  // Without tracking, moves would arrive only while a button is held down, and hovering would not
  // light the face.
  m_label1->setMouseTracking(true);
  m_label1->installEventFilter(this);
  m_minuterie.setInterval(kIntervalleMs);
  connect(&m_minuterie, &QTimer::timeout, this, &BoutonDNL::Tic);
  resize(Twips::VersPixels(1515), height());
  // Needed here because a widget not yet shown gets its resize event only when it is shown.
  PlacerLibelles();
}

QString BoutonDNL::Libelle() const { return m_label1->text(); }

void BoutonDNL::DefinirLibelle(const QString& libelle) {
  m_label1->setText(libelle);
  m_label3->setText(libelle);
  Q_EMIT ProprieteModifiee(QStringLiteral("Libelle"));
}

// Sets both labels without emitting ProprieteModifiee, unlike DefinirLibelle: loading a stored
// caption is not reported as a change.
void BoutonDNL::LireProprietes(const SacProprietes& sac) {
  m_label1->setText(Controles::TexteDuSac(sac, QStringLiteral("Libelle")));
  m_label3->setText(m_label1->text());
}

SacProprietes BoutonDNL::EcrireProprietes() const {
  SacProprietes sac;
  Controles::MettreDansSac(sac, QStringLiteral("Libelle"), m_label1->text());
  return sac;
}

void BoutonDNL::Tic() {
  m_etat.Tic();
  // Stops once the face is back to blue; the next move, press or release starts the timer again.
  if (m_etat.FaceCourante() == EtatBoutonDNL::Face::Bleu) m_minuterie.stop();
  update();
}

QSize BoutonDNL::sizeHint() const { return QSize(Twips::VersPixels(1515), Twips::VersPixels(kHauteur)); }

void BoutonDNL::Allumer() {
  // The timer only runs in a program, once the button has been shown; it
  // rests while the face is normal.
  if (m_enProgramme && !m_minuterie.isActive()) m_minuterie.start();
  update();
}

bool BoutonDNL::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != m_label1) return QWidget::eventFilter(objet, evenement);
  switch (evenement->type()) {
    case QEvent::MouseMove:
      m_etat.Survoler();
      Allumer();
      return true;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case a quick second
    // click would not press the face.
    case QEvent::MouseButtonDblClick:
      m_etat.Enfoncer();
      PlacerLibelles();
      Allumer();
      return true;
    case QEvent::MouseButtonRelease:
      Relachement();
      return true;
    default:
      return QWidget::eventFilter(objet, evenement);
  }
}

void BoutonDNL::Relachement() {
  // Called even when the timer is running, which restarts the interval, so a full one passes
  // before the next tick.
  if (m_enProgramme) m_minuterie.start();
  m_etat.Relacher();
  PlacerLibelles();
  m_label1->setCursor(Qt::WaitCursor);
  // A hidden label receives no mouse events, so clicks made while a handler runs its own event
  // loop do not emit Click again.
  m_label1->hide();
  m_label3->show();
  // Paints at once; update() would wait for the event loop, which a long handler holds up.
  repaint();
  // The host's handler may close the window that holds the button.
  const QPointer<BoutonDNL> garde(this);
  Q_EMIT Click();
  // If the button was destroyed by a handler, its labels are gone too and must not be touched.
  if (!garde) return;
  m_label1->show();
  m_label3->hide();
  m_label1->unsetCursor();
}

void BoutonDNL::PlacerLibelles() {
  const QRect zone = Twips::Rectangle(0, m_etat.HautLibelle(), Twips::DepuisPixels(width()) - kMargeDroite,
                                      kHauteurLibelle);
  // Both labels get the same rectangle, so swapping them changes the colour without moving the
  // text.
  m_label1->setGeometry(zone);
  m_label3->setGeometry(zone);
}

void BoutonDNL::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), EtatBoutonDNL::Couleur(m_etat.FaceCourante()));
}

void BoutonDNL::resizeEvent(QResizeEvent*) { PlacerLibelles(); }

void BoutonDNL::showEvent(QShowEvent*) { m_enProgramme = true; }

// The face outside the caption takes no click, and passes none to the host.
void BoutonDNL::mousePressEvent(QMouseEvent* evenement) { evenement->accept(); }
void BoutonDNL::mouseReleaseEvent(QMouseEvent* evenement) { evenement->accept(); }
