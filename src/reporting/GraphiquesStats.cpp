/*
 * Draws two widgets with QPainter: a twelve-column bar chart that can superimpose two series, and
 * a map of grid cells with points on top. The setters store data and request a repaint, and the
 * paint handlers derive the geometry from the current widget size, so a resize needs no extra
 * work. Mouse moves are converted to a column or to map coordinates and emitted as Survol; a left
 * release inside the widget emits Clic.
 */
#include "reporting/GraphiquesStats.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kBase = 22;      // pixels under the bars for the month captions
constexpr int kHautMin = 1;    // the low bar of a value of 0
constexpr int kMarge = 6;

}  // namespace

GraphiqueBarres::GraphiqueBarres(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt delivers moves only while a button is held, and plain hovering would emit
  // nothing.
  setMouseTracking(true);
  setMinimumSize(320, 100);
  m_series[0].remplissage = QColor(170, 187, 238);
  m_series[0].bordure = QColor(51, 85, 170);
  m_series[0].montree = true;
  m_series[1].remplissage = QColor(255, 192, 128);
  m_series[1].bordure = QColor(192, 64, 0);
}

void GraphiqueBarres::DefinirSerie(int index, const std::array<double, 12>& valeurs, bool montree) {
  if (index < 0 || index > 1) return;
  m_series[index].valeurs = valeurs;
  m_series[index].montree = montree;
  update();
}

int GraphiqueBarres::ColonneDuPoint(int x) const {
  if (width() <= 0 || x < 0 || x >= width()) return -1;
  // Integer arithmetic matches the painted columns: at width 320, x = 100 gives 1200 / 320 = 3,
  // and column 3 is painted from 80 to about 106.
  return std::clamp(12 * x / width(), 0, 11);
}

int GraphiqueBarres::HauteurBarre(int s, int colonne) const {
  // A hidden series yields 0, whereas a shown value of 0 still yields the low bar.
  if (s < 0 || s > 1 || colonne < 0 || colonne > 11 || !m_series[s].montree) return 0;
  const Serie& serie = m_series[s];
  const int hautMax = std::max(1, height() - kBase - kMarge);
  // A positive m_echelle applies to both series; otherwise each one is scaled to its own maximum,
  // so equal heights may then stand for different values.
  const double max = m_echelle > 0 ? m_echelle : std::max(0.0, *std::max_element(serie.valeurs.begin(), serie.valeurs.end()));
  const double valeur = serie.valeurs[colonne];
  // At height 100, hautMax is 72, so a value of 20 with a maximum of 50 gives 28.8, cut to 28
  // pixels.
  return valeur > 0 && max > 0 ? std::max(kHautMin, int(valeur / max * hautMax)) : kHautMin;
}

void GraphiqueBarres::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), Qt::white);
  const double pas = width() / 12.0;
  const int bas = height() - kBase;
  for (int s = 0; s < 2; ++s) {
    const Serie& serie = m_series[s];
    if (!serie.montree) continue;
    for (int i = 0; i < 12; ++i) {
      const int haut = HauteurBarre(s, i);
      // The second series is narrower and drawn over the first, a little right.
      const double largeur = pas * (s == 0 ? 0.6 : 0.5);
      const double gauche = i * pas + pas * (s == 0 ? 0.1 : 0.3);
      peintre.setPen(serie.bordure);
      peintre.setBrush(serie.remplissage);
      peintre.drawRect(QRectF(gauche, bas - haut, largeur, haut));
    }
  }
  peintre.setPen(QColor(21, 66, 139));
  for (int i = 0; i < 12 && i < m_mois.size(); ++i)
    peintre.drawText(QRectF(i * pas, bas + 2, pas, kBase - 2), Qt::AlignHCenter | Qt::AlignTop, m_mois.at(i));
}

void GraphiqueBarres::mouseMoveEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  Q_EMIT Survol(ColonneDuPoint(point.x()), point);
}

void GraphiqueBarres::mouseReleaseEvent(QMouseEvent* evenement) {
  // A press dragged off the chart and released outside does not count as a click.
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint())) Q_EMIT Clic();
}

CarteStats::CarteStats(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setMinimumSize(240, 208);
}

void CarteStats::DefinirPoints(const QList<Repartition::Point>& points) {
  m_points = points;
  update();
}

double CarteStats::Echelle() const {
  // The smaller ratio keeps the whole frame visible and undistorted.
  return std::min(width() / kLargeurCadre, height() / kHauteurCadre);
}

QPointF CarteStats::PointImage(QPoint point) const {
  const double e = Echelle();
  if (e <= 0) return {};
  // Inverse of the placement of the cells in paintEvent: undo the scale first, then the offset.
  return {point.x() / e - kDecalageX, point.y() / e - kDecalageY};
}

void CarteStats::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.fillRect(rect(), QColor(236, 242, 252));
  const double e = Echelle();
  // The grid's cells, in the frame's coordinates: one square a zone.
  constexpr double kPas = 170;
  QFont police = font();
  police.setPixelSize(std::max(6, int(kPas * e * 0.45)));
  peintre.setFont(police);
  for (const Repartition::Zone& zone : Repartition::Zones()) {
    const QRectF cellule((600 + kPas * zone.place.colonne + kDecalageX) * e, (1600 + kPas * zone.place.ligne + kDecalageY) * e,
                         kPas * e, kPas * e);
    const bool pays = zone.code.size() == 2 && zone.code.at(0).isLetter() && zone.code.at(1).isLetter() &&
                      zone.code != u"2A" && zone.code != u"2B";
    peintre.setPen(QColor(255, 255, 255));
    peintre.setBrush(pays ? QColor(214, 222, 214) : QColor(190, 208, 238));
    peintre.drawRect(cellule.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  for (const Repartition::Point& point : m_points) {
    peintre.setPen(Repartition::Bordure(point.client));
    peintre.setBrush(Repartition::Remplissage(point.client));
    // Points are scaled without adding the offset the cells get, and stay at least 3 pixels wide
    // on a small map.
    peintre.drawEllipse(QRectF(point.gauche * e, point.haut * e, std::max(3.0, 75 * e), std::max(3.0, 75 * e)));
  }
}

void CarteStats::mouseMoveEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  Q_EMIT Survol(PointImage(point), point);
}

void CarteStats::mouseReleaseEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint())) Q_EMIT Clic();
}
