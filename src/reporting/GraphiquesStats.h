#pragma once
// The painted blocks of the statistics screen: a month bar chart (one or two
// series over twelve columns) and the distribution map (the zones of the
// grid drawn as cells, the companies' dots over them). Both report the
// pointer and the clicks to the screen in twips of their own design
// coordinates; what a hover or a click means is the screen's.

#include "reporting/Repartition.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <array>

class GraphiqueBarres : public QWidget {
  Q_OBJECT

 public:
  explicit GraphiqueBarres(QWidget* parent = nullptr);

  struct Serie {
    std::array<double, 12> valeurs{};  // column 0 the oldest month
    bool montree = false;
    QColor remplissage, bordure;
  };
  // The values of a series (0 or 1) drawn on the series' own scale; a value
  // of 0 or below keeps the low bar.
  void DefinirSerie(int index, const std::array<double, 12>& valeurs, bool montree);
  void DefinirLegendes(const QStringList& mois) { m_mois = mois; update(); }
  // A fixed scale for every series (the value that fills the height); 0:
  // each series on its own largest value.
  void DefinirEchelle(double echelle) { m_echelle = echelle; update(); }
  // The height of a bar in pixels, as drawn.
  int HauteurBarre(int serie, int colonne) const;
  const Serie& LaSerie(int index) const { return m_series[index]; }
  // The column under a point of the widget, -1 outside.
  int ColonneDuPoint(int x) const;

 Q_SIGNALS:
  void Survol(int colonne, QPoint point);
  void Clic();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  std::array<Serie, 2> m_series;
  QStringList m_mois;
  double m_echelle = 0;
};

class CarteStats : public QWidget {
  Q_OBJECT

 public:
  // The frame as designed, in twips; the picture lies at -800, -2000 in it.
  static constexpr double kLargeurCadre = 3135;
  static constexpr double kHauteurCadre = 2715;
  static constexpr double kDecalageX = -800;
  static constexpr double kDecalageY = -2000;

  explicit CarteStats(QWidget* parent = nullptr);
  void DefinirPoints(const QList<Repartition::Point>& points);
  const QList<Repartition::Point>& Points() const { return m_points; }
  // A point of the widget in twips of the map picture's coordinates.
  QPointF PointImage(QPoint point) const;

 Q_SIGNALS:
  void Survol(QPointF pointImage, QPoint point);
  void Clic();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  double Echelle() const;
  QList<Repartition::Point> m_points;
};
