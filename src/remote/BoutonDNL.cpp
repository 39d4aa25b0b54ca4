/*
 * Paints the button from small generated pictures and lays two labels with the same caption over
 * them, one for rest and one shown while Click runs. Mouse events set the orange look, and a
 * repeating timer takes it back to blue step by step. Mouse releases and the base class's clicked
 * signal both end in LancerClick, the one place that emits Click. Disposer recomputes fonts,
 * height and label positions whenever the caption or the size changes.
 */
#include "remote/BoutonDNL.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace remote {

namespace {

// Sizes of the design, in twips.
constexpr int kHauteurNormale = 300;
constexpr int kHauteurIcone = 615;
constexpr int kLargeurBord = 30;
constexpr int kGaucheLibelle = 15;
constexpr int kHautLibelle = 45;
constexpr int kHautLibelleIcone = 90;
constexpr int kHauteurLibelle = 225;
constexpr int kHauteurLibelleIcone = 600;
// At 96 dpi 15 twips make one pixel, so the caption drops by one pixel and the normal height of
// 300 is 20 pixels, the height of the pictures.
constexpr int kDeplacementAppui = 15;
constexpr int kIntervalleEstompage = 200;  // ms

const QColor kBordure(0x52, 0x7B, 0xCB);
const QColor kCoins(0xD6, 0xE2, 0xF4);
const QColor kCouleurLibelle(0x24, 0x34, 0x5C);
const QColor kCouleurClick(0xC0, 0x40, 0x00);

// Ends of two vertical gradients, the light one for the upper part and the strong one below it.
// The values carry no alpha, which Melange does not read.
struct Teintes {
  QRgb clairDebut, clairFin, forteDebut, forteFin;
};

Teintes TeintesDe(BoutonDNL::Etat etat) {
  switch (etat) {
    case BoutonDNL::Etat::Bleu: return {0xDCEAF0, 0xC8DBEE, 0x92B2DD, 0xB9D4F1};
    case BoutonDNL::Etat::BleuOO: return {0xF7F4E7, 0xEEE4D9, 0xC9AB96, 0xE7DBCD};
    case BoutonDNL::Etat::Bleuo: return {0xEDF1EE, 0xD9DFE6, 0xA4ABBE, 0xD5DBE1};
    case BoutonDNL::Etat::Orange: return {0xFFF5D5, 0xFBE6CF, 0xDFA872, 0xF1D0A9};
  }
  return {};
}

// Step pas of nombre on a straight line between two colours, channel by channel: step 0 is debut
// and step nombre - 1 is exactly fin. For the light red of Bleu, 220 to 200 in 7 steps, step 3
// gives 220 - 60 / 6 = 210. The max avoids a division by zero for a single step.
QColor Melange(QRgb debut, QRgb fin, int pas, int nombre) {
  const auto canal = [&](int decalage) {
    const int a = int((debut >> decalage) & 0xFF), b = int((fin >> decalage) & 0xFF);
    return a + (b - a) * pas / std::max(1, nombre - 1);
  };
  return QColor(canal(16), canal(8), canal(0));
}

QFont PoliceLibelle(bool icone) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(icone ? 18.0 : 8.4);
  return police;
}

// Characters that keep the normal button even alone.
const QString kCaracteresNormaux = QStringLiteral("NS<>+-");

}  // namespace

// One pixel wide, since paintEvent stretches it sideways. The rows add up to 20: border, white, 7
// light, 9 strong, white, border.
QImage BoutonDNL::ImageEtat(Etat etat) {
  const Teintes t = TeintesDe(etat);
  QImage image(1, 20, QImage::Format_RGB32);
  image.setPixelColor(0, 0, kBordure);
  image.setPixelColor(0, 1, Qt::white);
  for (int i = 0; i < 7; ++i) image.setPixelColor(0, 2 + i, Melange(t.clairDebut, t.clairFin, i, 7));
  for (int i = 0; i < 9; ++i) image.setPixelColor(0, 9 + i, Melange(t.forteDebut, t.forteFin, i, 9));
  image.setPixelColor(0, 18, Qt::white);
  image.setPixelColor(0, 19, kBordure);
  return image;
}

QImage BoutonDNL::ImageBord(bool droit) {
  QImage image(2, 20, QImage::Format_RGB32);
  // The right edge is the left one mirrored. The pale outer pixels in the first and last rows make
  // the corners look rounded, while the inner ones continue the border line of the middle.
  const int exterieur = droit ? 1 : 0, interieur = droit ? 0 : 1;
  for (int y = 0; y < 20; ++y) {
    const bool extremite = y == 0 || y == 19;
    image.setPixelColor(exterieur, y, extremite ? kCoins : kBordure);
    image.setPixelColor(interieur, y, extremite ? kBordure : QColor(Qt::white));
  }
  return image;
}

BoutonDNL::BoutonDNL(QWidget* parent)
    : QAbstractButton(parent), m_label1(new QLabel(this)), m_label3(new QLabel(this)), m_timer(new QTimer(this)) {
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
  for (QLabel* label : {m_label1, m_label3}) {
    label->setAlignment(Qt::AlignCenter);
    // Without this the labels would receive the clicks and moves meant for the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAutoFillBackground(false);
  }
  m_label3->hide();
  connect(m_timer, &QTimer::timeout, this, &BoutonDNL::Estomper);
  // Space and Enter with the focus: the button's own click.
  connect(this, &QAbstractButton::clicked, this, &BoutonDNL::LancerClick);
  Disposer();
}

QString BoutonDNL::Libelle() const { return m_label1->text(); }

// Both labels need the same text because one replaces the other during Click. The layout is redone
// since a change of length can switch the icon mode.
void BoutonDNL::DefinirLibelle(const QString& libelle) {
  m_label1->setText(libelle);
  m_label3->setText(libelle);
  setText(libelle);
  Disposer();
}

bool BoutonDNL::ModeIcone() const {
  const QString libelle = Libelle();
  // "X" makes an icon button; "N", "OK" and an empty caption do not.
  return libelle.size() == 1 && !kCaracteresNormaux.contains(libelle.at(0));
}

void BoutonDNL::Disposer() {
  const bool icone = ModeIcone();
  const int hauteur = Twips::VersPixels(icone ? kHauteurIcone : kHauteurNormale);
  // Changing the height can bring a resizeEvent, which calls Disposer again. The comparison ends
  // that loop, as the second pass finds the height already set.
  if (minimumHeight() != hauteur || maximumHeight() != hauteur) setFixedHeight(hauteur);
  m_hautLibelle = Twips::VersPixels(icone ? kHautLibelleIcone : kHautLibelle);
  const int largeur = std::max(0, width() - Twips::VersPixels(2 * kLargeurBord));
  const int hauteurLibelle = Twips::VersPixels(icone ? kHauteurLibelleIcone : kHauteurLibelle);
  for (QLabel* label : {m_label1, m_label3}) {
    label->setFont(PoliceLibelle(icone));
    label->setGeometry(Twips::VersPixels(kGaucheLibelle), m_hautLibelle, largeur, hauteurLibelle);
  }
  m_label1->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kCouleurLibelle.name()));
  m_label3->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kCouleurClick.name()));
  update();
}

void BoutonDNL::DefinirEtat(Etat etat) {
  if (m_etat == etat) return;
  m_etat = etat;
  update();
}

// From Orange it takes three ticks of 200 ms to reach Bleu, where further ticks change nothing.
// The pointer is not consulted: only entering or moving sets Orange again.
void BoutonDNL::Estomper() {
  switch (m_etat) {
    case Etat::Bleuo: DefinirEtat(Etat::Bleu); break;
    case Etat::BleuOO: DefinirEtat(Etat::Bleuo); break;
    case Etat::Orange: DefinirEtat(Etat::BleuOO); break;
    case Etat::Bleu: break;
  }
}

void BoutonDNL::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Smoothing would blur the hard pixel rows when the pictures are stretched.
  peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const int bord = Twips::VersPixels(kLargeurBord);
  const int h = height();
  // The edges do not depend on the state, so they are built once; the middle follows m_etat.
  static const QImage gauche = ImageBord(false), droite = ImageBord(true);
  peintre.drawImage(QRect(0, 0, bord, h), gauche);
  peintre.drawImage(QRect(bord, 0, std::max(0, width() - 2 * bord), h), ImageEtat(m_etat));
  peintre.drawImage(QRect(width() - bord, 0, bord, h), droite);
}

void BoutonDNL::resizeEvent(QResizeEvent* evenement) {
  QAbstractButton::resizeEvent(evenement);
  Disposer();
}

void BoutonDNL::showEvent(QShowEvent* evenement) {
  QAbstractButton::showEvent(evenement);
  m_timer->start(kIntervalleEstompage);
}

void BoutonDNL::enterEvent(QEnterEvent* evenement) {
  QAbstractButton::enterEvent(evenement);
  DefinirEtat(Etat::Orange);
}

void BoutonDNL::mouseMoveEvent(QMouseEvent* evenement) {
  // During a press Qt keeps sending moves from outside the button, which must not light it up.
  if (rect().contains(evenement->position().toPoint())) DefinirEtat(Etat::Orange);
  evenement->accept();
}

void BoutonDNL::mousePressEvent(QMouseEvent* evenement) {
  m_presse = true;
  // The caption moves down while pressed; an icon stays where it is.
  if (!ModeIcone()) {
    // Computed from the resting top, not the current one, so repeated presses do not push the
    // caption further down.
    const int bas = m_hautLibelle + Twips::VersPixels(kDeplacementAppui);
    m_label1->move(m_label1->x(), bas);
    m_label3->move(m_label3->x(), bas);
  }
  DefinirEtat(Etat::Orange);
  evenement->accept();
}

// The base class is not called here or on press, so a mouse click does not also emit clicked,
// which would run LancerClick twice. The timer restarts to give the orange a full interval, and
// the labels go back before LancerClick because the button may no longer exist after it.
void BoutonDNL::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  if (!m_presse) return;
  m_presse = false;
  m_timer->start(kIntervalleEstompage);
  m_label1->move(m_label1->x(), m_hautLibelle);
  m_label3->move(m_label3->x(), m_hautLibelle);
  LancerClick();
}

bool BoutonDNL::hitButton(const QPoint& position) const { return rect().contains(position); }

void BoutonDNL::LancerClick() {
  setCursor(Qt::WaitCursor);
  m_label1->hide();
  m_label3->show();
  // The host's handler may close the window that holds the button.
  const QPointer<BoutonDNL> garde(this);
  Q_EMIT Click();
  // Once the button is deleted the guard is null, and touching the labels or the cursor would use
  // freed memory.
  if (!garde) return;
  m_label1->show();
  m_label3->hide();
  setCursor(Qt::PointingHandCursor);
}

}  // namespace remote
