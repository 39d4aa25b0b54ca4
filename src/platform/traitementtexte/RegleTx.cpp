/*
 * Draws the ruler for the paragraph at the editor's caret and turns mouse drags into page margins,
 * indents and tab stops. A press takes a snapshot of the measures and picks a handle, moves change
 * only a preview copy, and the release compares the result with the snapshot and writes what
 * differs. Painting shows the preview during a drag and the editor's own state otherwise. Page
 * margins go to the attached document in twips, while indents and tab stops go to the text's block
 * format in pixels.
 */
#include "platform/traitementtexte/RegleTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsParPixel = 15;
constexpr double kCentimetre = 567;
// A tab stop dragged this far above or below the ruler goes.
constexpr int kHorsRegle = 12;

}  // namespace

RegleTx::RegleTx(EditeurTx& editeur, QWidget* parent) : QWidget(parent), m_editeur(editeur) {
  setObjectName(QStringLiteral("Hrule"));
  setMouseTracking(true);
  setAutoFillBackground(false);
  // Repaints when the caret, text or scroll changes, except during a drag, when the preview is on
  // show and the mouse handlers ask for their own repaints.
  const auto rafraichir = [this] {
    if (!m_glisse) update();
  };
  connect(&m_editeur, &QTextEdit::cursorPositionChanged, this, rafraichir);
  connect(&m_editeur, &QTextEdit::textChanged, this, rafraichir);
  connect(m_editeur.horizontalScrollBar(), &QScrollBar::valueChanged, this, rafraichir);
}

QSize RegleTx::sizeHint() const { return {200, 25}; }

MesuresRegleTx RegleTx::Mesures() const {
  MesuresRegleTx m;
  if (const DocumentTx* document = m_editeur.DocumentAttache()) {
    m.largeurPage = document->PageWidth;
    m.margeGauche = document->PageMarginL;
    m.margeDroite = document->PageMarginR;
  }
  // Block formats hold pixels at actual size, so a left margin of 40 becomes 600 twips; the zoom
  // comes in only through Geometrie. With no document attached, the page measures keep their
  // defaults.
  const QTextBlockFormat format = m_editeur.textCursor().blockFormat();
  m.retraitGauche = format.leftMargin() * kTwipsParPixel;
  m.premiereLigne = format.textIndent() * kTwipsParPixel;
  m.retraitDroit = format.rightMargin() * kTwipsParPixel;
  for (const QTextOption::Tab& tab : format.tabPositions()) m.tabulations.push_back(tab.position * kTwipsParPixel);
  return m;
}

// Rebuilt on each call so that it follows zoom, scroll and layout. The viewport is located through
// the window, so the ruler and the editor must share one. With the viewport at 20, a document
// margin of 4, zoom 150 and scroll 10, the origin is 20 + 6 - 10 = 16 and the scale 0.1 pixel per
// twip.
GeometrieRegleTx RegleTx::Geometrie() const {
  const double zoom = m_editeur.ZoomFactor() / 100.0;
  // The text's left edge: the viewport's, its document margin in, the
  // horizontal scroll out.
  const QPoint viewport = m_editeur.viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  const double marge = m_editeur.document()->documentMargin() * zoom;
  const double origine = viewport.x() + marge - m_editeur.horizontalScrollBar()->value();
  return GeometrieRegleTx(origine, zoom / kTwipsParPixel);
}

void RegleTx::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.setRenderHint(QPainter::Antialiasing);
  const MesuresRegleTx m = m_glisse ? m_apercu : Mesures();
  const GeometrieRegleTx g = Geometrie();
  const int h = height();
  peintre.fillRect(rect(), QColor(201, 201, 201));
  const double gauche = g.X(m, m.margeGauche);
  const double droite = g.X(m, m.largeurPage - m.margeDroite);
  const double bordG = g.X(m, 0);
  const double bordD = g.X(m, m.largeurPage);
  peintre.fillRect(QRectF(bordG, 3, bordD - bordG, h - 6), QColor(225, 225, 225));
  peintre.fillRect(QRectF(gauche, 3, droite - gauche, h - 6), Qt::white);

  // Graduations every quarter centimetre from the text's left edge, the
  // centimetres numbered.
  QFont petite = font();
  // A font sized in pixels reports a point size of -1, so the lower bound also gives such a font a
  // usable size.
  petite.setPointSizeF(std::max(6.0, petite.pointSizeF() * 0.75));
  peintre.setFont(petite);
  peintre.setPen(QColor(90, 90, 90));
  const double quart = kCentimetre / 4;
  // Starts at the last quarter that still fits in the left margin: 850.5 / 141.75 gives k = -6,
  // right at the page's edge. Numbers grow both ways from the text's edge, so k = -4 and k = 4
  // both show 1.
  for (int k = -static_cast<int>(m.margeGauche / quart); m.margeGauche + k * quart <= m.largeurPage; ++k) {
    const double x = g.X(m, m.margeGauche + k * quart);
    if (k % 4 == 0 && k != 0) {
      peintre.drawText(QRectF(x - 12, 0, 24, h), Qt::AlignCenter, QString::number(std::abs(k / 4)));
    } else if (k % 2 == 0) {
      peintre.drawLine(QPointF(x, h / 2.0 - 3), QPointF(x, h / 2.0 + 3));
    } else {
      peintre.drawLine(QPointF(x, h / 2.0 - 1), QPointF(x, h / 2.0 + 1));
    }
  }

  // The indents: the first line pointing down at the top, the left and
  // right indents pointing up at the bottom.
  peintre.setPen(QColor(60, 60, 60));
  peintre.setBrush(QColor(236, 236, 236));
  const auto triangle = [&](double x, bool haut) {
    QPolygonF forme;
    if (haut) forme << QPointF(x - 4, 1) << QPointF(x + 4, 1) << QPointF(x, 7);
    else forme << QPointF(x - 4, h - 1) << QPointF(x + 4, h - 1) << QPointF(x, h - 7);
    peintre.drawPolygon(forme);
  };
  triangle(g.X(m, GeometrieRegleTx::Position(m, {PoigneeRegle::PremiereLigne})), true);
  triangle(g.X(m, GeometrieRegleTx::Position(m, {PoigneeRegle::RetraitGauche})), false);
  triangle(g.X(m, GeometrieRegleTx::Position(m, {PoigneeRegle::RetraitDroit})), false);
  // Left tab stops, drawn as an L.
  peintre.setPen(QPen(Qt::black, 2));
  for (int k = 0; k < static_cast<int>(m.tabulations.size()); ++k) {
    // The stop stays in the preview while it is outside the ruler and is only left undrawn, which
    // keeps its index valid if it is brought back.
    if (m_glisse && m_retirer && m_prise == PriseRegle{PoigneeRegle::Tabulation, k}) continue;
    const double x = g.X(m, m.margeGauche + m.tabulations[k]);
    peintre.drawLine(QPointF(x, h - 9), QPointF(x, h - 3));
    peintre.drawLine(QPointF(x, h - 3), QPointF(x + 5, h - 3));
  }
}

// The limits themselves still count as on the ruler: at a height of 25, a stop goes from y = 38
// downwards or y = -13 upwards.
bool RegleTx::HorsDeLaRegle(const QPoint& point) const {
  return point.y() < -kHorsRegle || point.y() > height() + kHorsRegle;
}

void RegleTx::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(evenement);
  const double x = evenement->position().x();
  const bool basse = evenement->position().y() >= height() / 2.0;
  m_debut = Mesures();
  m_apercu = m_debut;
  const GeometrieRegleTx g = Geometrie();
  m_prise = g.Toucher(m_debut, x, basse);
  if (m_prise.poignee == PoigneeRegle::Aucune && basse) {
    // The new stop goes into the preview only, so the release sees it as a difference from the
    // snapshot. Dragged off before the release, it leaves the two equal and nothing is written.
    // The same press goes on as a drag of that stop.
    const int index = g.AjouterTabulation(m_apercu, x);
    if (index >= 0) m_prise = {PoigneeRegle::Tabulation, index};
  }
  m_glisse = m_prise.poignee != PoigneeRegle::Aucune;
  m_retirer = false;
  update();
}

void RegleTx::mouseMoveEvent(QMouseEvent* evenement) {
  const double x = evenement->position().x();
  // Reached with no button held because mouse tracking is on; it only sets the pointer's shape.
  if (!m_glisse) {
    const bool basse = evenement->position().y() >= height() / 2.0;
    const bool surPoignee = Geometrie().Toucher(Mesures(), x, basse).poignee != PoigneeRegle::Aucune;
    setCursor(surPoignee ? Qt::SizeHorCursor : Qt::ArrowCursor);
    return;
  }
  MesuresRegleTx base = m_apercu;
  m_apercu = Geometrie().Deplacer(base, m_prise, x);
  // Worked out again on each move, so bringing the stop back near the ruler cancels its removal.
  m_retirer = m_prise.poignee == PoigneeRegle::Tabulation && HorsDeLaRegle(evenement->position().toPoint());
  update();
}

void RegleTx::mouseReleaseEvent(QMouseEvent* evenement) {
  if (!m_glisse || evenement->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(evenement);
  m_apercu = Geometrie().Deplacer(m_apercu, m_prise, evenement->position().x());
  MesuresRegleTx fin = m_apercu;
  if (m_prise.poignee == PoigneeRegle::Tabulation && HorsDeLaRegle(evenement->position().toPoint()))
    fin.tabulations.erase(fin.tabulations.begin() + m_prise.index);
  // Cleared before applying, because the edit can make the editor signal a change, and the refresh
  // ignores such signals while a drag is on.
  m_glisse = false;
  m_retirer = false;
  Appliquer(m_debut, fin);
  update();
}

void RegleTx::Appliquer(const MesuresRegleTx& avant, const MesuresRegleTx& apres) {
  if (avant == apres) return;
  DocumentTx* document = m_editeur.DocumentAttache();
  // Both margins are stored before the signal goes out, so its listeners read the new values.
  // Without a document the margin change is dropped, but indents and tab stops still apply.
  if (document && (avant.margeGauche != apres.margeGauche || avant.margeDroite != apres.margeDroite)) {
    document->PageMarginL = apres.margeGauche;
    document->PageMarginR = apres.margeDroite;
    Q_EMIT MargesChangees();
  }
  const bool retraits = avant.retraitGauche != apres.retraitGauche || avant.premiereLigne != apres.premiereLigne ||
                        avant.retraitDroit != apres.retraitDroit;
  if (!retraits && avant.tabulations == apres.tabulations) return;
  // Holds only the groups that changed, as the merge leaves unset properties alone in each
  // selected paragraph. The three indents go together: moving one gives the whole selection all
  // three.
  QTextBlockFormat format;
  if (retraits) {
    format.setLeftMargin(apres.retraitGauche / kTwipsParPixel);
    format.setTextIndent(apres.premiereLigne / kTwipsParPixel);
    format.setRightMargin(apres.retraitDroit / kTwipsParPixel);
  }
  if (avant.tabulations != apres.tabulations) {
    // Dragging can leave the stops out of order or on top of each other, so 1701, 567, 1701 is
    // stored as 567, 1701.
    std::vector<double> positions = apres.tabulations;
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QList<QTextOption::Tab> tabs;
    for (double t : positions) tabs << QTextOption::Tab(t / kTwipsParPixel, QTextOption::LeftTab);
    format.setTabPositions(tabs);
  }
  QTextCursor curseur = m_editeur.textCursor();
  // Merging through a copy of the editor's cursor changes the selected paragraphs, or the caret's
  // own when nothing is selected, and leaves the selection as it was.
  curseur.mergeBlockFormat(format);
  m_editeur.setFocus(Qt::MouseFocusReason);
}
