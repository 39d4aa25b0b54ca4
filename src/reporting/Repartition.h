#pragma once
// The geographic distribution map of the statistics screen, without
// widgets: the cell under the pointer, the zone a cell names, the companies
// a click lists, and the dots of the companies (one per postcode and
// category).
//
// Positions are twips. The hit grid is in the map picture's coordinates;
// the dots in those of the map's frame (the picture is placed at -800,
// -2000 inside it). The former program applied the dots' vertical factor
// 1.03 twice; it is applied once here.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <random>

namespace Repartition {

struct Case {
  int colonne = 0;
  int ligne = 0;
  bool operator==(const Case&) const = default;
  QString Cle() const { return QStringLiteral("%1;%2").arg(colonne).arg(ligne); }
};

// The cell under a point of the map picture.
Case CaseDuPoint(double x, double y);

// The zones of the grid, in its order: code, column, row.
struct Zone {
  QString code;
  Case place;
};
const QList<Zone>& Zones();

// What the detail frame shows for a cell: texte "Département :" + the code
// of the last zone of the cell ("Ile de France" for a cell whose last zone
// is 95), periode the name of that zone ("Rhône (69)", "Suisse"...), or the
// periode given when it has none. Empty texte: the cell holds no zone.
struct Survol {
  QString texte;
  QString periode;
};
Survol SurvolDeCase(const Case& place, const QString& periodeAvant);

// The companies a click on the zone lists, by town: SQL and its values.
struct Requete {
  QString sql;
  QVariantList parametres;
};
Requete RequeteZone(const QString& zone);

// The query of the dots: one row per postcode and category, its first
// three characters followed by "00" as cpbis.
QString RequetePoints();

struct Point {
  double gauche = 0;
  double haut = 0;
  bool client = false;
};
inline constexpr int kPointsMax = 299;
// The dots of the rows (cpbis, Categorie): one per row whose first two
// characters name a zone, spread by a random offset (up to k + 20 twips for
// the k-th dot, 120 beyond the 100th), at most kPointsMax.
QList<Point> Points(const QList<std::pair<QString, QString>>& lignes, std::mt19937& hasard);

// Colours of the dots: fill and border.
QColor Remplissage(bool client);
QColor Bordure(bool client);

}  // namespace Repartition
