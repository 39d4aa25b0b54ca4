/*
 * Links the grid of zones, parsed once from GrilleCarte, to both directions of the map: from a
 * pointer position to a zone and its companies, and from postcodes to dots. CaseDuPoint gives the
 * cell, SurvolDeCase names it, and RequeteZone turns a zone's text into a query. On the other side
 * the rows of RequetePoints feed Points, which places them on the same grid.
 */
#include "reporting/Repartition.h"

#include "core/GrilleCarte.h"

#include <cmath>

namespace Repartition {

namespace {

constexpr double kPas = 170;

// The names of the zones the frame shows, each with its number.
const char* const kNoms[] = {
    "Ain (01)", "Aisne (02)", "Allier (03)", "Alpes-Maritimes (06)", "Ardennes (08)", "Ariège (09)", "Aube (10)",
    "Aude (11)", "Aveyron (12)", "Bas-Rhin (67)", "Bouches-du-Rhône (13)", "Calvados (14)", "Charente (16)",
    "Charente-Maritime (17)", "Cher (18)", "Corse-du-Sud (20 A)", "Corse-du-Sud (20A)", "Côte-d’Or (21)",
    "Côtes-d’Armor (22)", "Dordogne (24)", "Doubs (25)", "Drôme (26)", "Essonne (91)", "Finistère (29)", "Gard (30)",
    "Gironde (33)", "Haute-Corse (20 B)", "Haute-Corse (20B)", "Haute-Garonne (31)", "Hautes-Alpes (05)",
    "Haute-Saône (70)", "Haute-Savoie (74)", "Hautes-Pyrénées (65)", "Haute-Vienne (87)", "Haut-Rhin (68)",
    "Hauts-de-Seine (92)", "Hérault (34)", "Ille-et-Vilaine (35)", "Indre (36)", "Indre-et-Loire (37)", "Isère (38)",
    "Jura (39)", "Landes (40)", "Loire (42)", "Loire-Atlantique (44)", "Loiret (45)", "Loir-et-Cher (41)", "Lot (46)",
    "Lot-et-Garonne (47)", "Maine-et-Loire (49)", "Manche (50)", "Marne (51)", "Mayenne (53)",
    "Meurthe-et-Moselle (54)", "Morbihan (56)", "Moselle (57)", "Nièvre (58)", "Nord (59)", "Oise (60)", "Paris (75)",
    "Pas-de-Calais (62)", "Puy-de-Dôme (63)", "Pyrénées-Atlantiques (64)", "Pyrénées-Orientales (66)", "Rhône (69)",
    "Saône-et-Loire (71)", "Sarthe (72)", "Savoie (73)", "Seine-et-Marne (77)", "Seine-Maritime (76)",
    "Seine-Saint-Denis (93)", "Somme (80)", "Tarn (81)", "Territoire de Belfort (90)", "Val-d’Oise (95)",
    "Val-de-Marne (94)", "Var (83)", "Vaucluse (84)", "Vendée (85)", "Vienne (86)", "Vosges (88)", "Yonne (89)",
    "Yvelines (78)"};

// Both a caption and a key: SurvolDeCase hands it out as texte and RequeteZone compares against it
// exactly.
const QString kIleDeFrance = QStringLiteral("Ile de France");

}  // namespace

Case CaseDuPoint(double x, double y) {
  // floor, not a plain cast, keeps points left of the grid out of column 0: x = 500 gives -0.59,
  // so -1, where a cast would give 0.
  return {int(std::floor((x - 600) / kPas)), int(std::floor((y - 1600) / kPas))};
}

const QList<Zone>& Zones() {
  static const QList<Zone> zones = [] {
    QList<Zone> liste;
    for (const QString& entree : GrilleCarte::Zones()) {
      const QStringList champs = entree.split(u';');
      bool colonne = false;
      bool ligne = false;
      Zone zone{champs.value(0).left(2), {champs.value(1).toInt(&colonne), champs.value(2).toInt(&ligne)}};
      // An entry that does not split into three fields is no zone.
      if (champs.size() == 3 && colonne && ligne) liste << zone;
    }
    return liste;
  }();
  return zones;
}

Survol SurvolDeCase(const Case& place, const QString& periodeAvant) {
  Survol survol{QString(), periodeAvant};
  for (const Zone& zone : Zones()) {
    // The loop goes on after a match, so a later zone of the same cell overwrites the earlier one.
    if (!(zone.place == place)) continue;
    survol.texte = QStringLiteral("Département :") + zone.code;
    // With its brackets the code can only match the number at the end of a name.
    const QString marque = u'(' + zone.code + u')';
    for (const char* nom : kNoms) {
      const QString texte = QString::fromUtf8(nom);
      if (texte.contains(marque, Qt::CaseInsensitive)) survol.periode = texte;
    }
    if (zone.code == u"95") survol.periode = kIleDeFrance;
    else if (zone.code == u"LU") survol.periode = QStringLiteral("Luxembourg");
    else if (zone.code == u"CH") survol.periode = QStringLiteral("Suisse");
    else if (zone.code == u"BE") survol.periode = QStringLiteral("Belgique");
  }
  // Done after the loop, so that 95 counts only when it is the cell's last zone.
  if (survol.texte.endsWith(QStringLiteral("95"))) survol.texte = kIleDeFrance;
  return survol;
}

Requete RequeteZone(const QString& zone) {
  static const QString kSelect = QStringLiteral("SELECT Num, Categorie, CP, Ville, RaisonSociale FROM Societes WHERE ");
  if (zone == kIleDeFrance)
    return {kSelect + QStringLiteral("substr(CP, 1, 2) IN ('92', '75', '78', '95', '93', '77') ORDER BY Ville"), {}};
  // The last two characters serve both a bare code and the hover text: "Département :69" gives 69.
  return {kSelect + QStringLiteral("substr(CP, 1, 2) = ? ORDER BY Ville"), {zone.right(2)}};
}

QString RequetePoints() {
  // Grouping is by the full CP while cpbis is cut short, so 69001 and 69002 give separate rows
  // that both read 69000.
  return QStringLiteral(
      "SELECT substr(CP, 1, 3) || '00' AS cpbis, Categorie, count(*) AS nb FROM Societes WHERE CP <> '' GROUP BY CP, Categorie");
}

QList<Point> Points(const QList<std::pair<QString, QString>>& lignes, std::mt19937& hasard) {
  std::uniform_real_distribution<double> tirage(0.0, 1.0);
  QList<Point> points;
  int k = 1;
  for (const auto& [cpbis, categorie] : lignes) {
    if (k >= kPointsMax + 1) break;
    const QString code = cpbis.left(2);
    for (const Zone& zone : Zones()) {
      if (zone.code != code || k >= kPointsMax + 1) continue;
      // With the picture at -800, a cell's left edge lies at 170 × colonne - 200 in the frame;
      // -105 puts the dot at least 95 twips inside it.
      const double x = kPas * zone.place.colonne - 105;
      const double y = kPas * zone.place.ligne - 380 - (code == u"75" || code == u"92" ? 60 : 0);
      // The spread grows from 21 twips for the first dot to 120 for the hundredth, then stays
      // there.
      const double ecart = k > 100 ? 120 : k + 20;
      const double r1 = tirage(hasard);
      const double r2 = tirage(hasard);
      points << Point{x + r2 * ecart, 1.03 * y + r1 * ecart, categorie.contains(QStringLiteral("CLIENT"), Qt::CaseInsensitive)};
      ++k;
    }
  }
  return points;
}

QColor Remplissage(bool client) { return client ? QColor(224, 96, 0) : QColor(85, 119, 238); }
QColor Bordure(bool client) { return client ? QColor(192, 64, 0) : QColor(51, 85, 170); }

}  // namespace Repartition
