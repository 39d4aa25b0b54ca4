#pragma once
// The mouse rules of the calendar's event boxes, apart from the widgets: the
// date and time under a point of the week or month grid, which box may be
// dragged, a drag step and the glide back, the neighbours a dropped box
// pushes down, the confirmation of a re-planning and its statement, the
// refresh of one event's week box, the texts of the detail panel, the event
// menu's enabling and the opening text of a new action. Positions in twips,
// in the calendar screen's coordinates.

#include "agenda/TraceCalendrier.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class Base;

namespace Calendrier {

// What the date under a point depends on.
struct GeometrieCurseur {
  Vue vue = Vue::Semaine;
  std::array<QRect, 7> colonnes;  // Shape3(0) to Shape3(6)
  QPoint origineMois;             // FrameMois
  std::array<QRect, 42> cellules; // CJ(0) to CJ(41), relative to FrameMois
  int decalageMois = 0;
  QDate consultee;
  QDate debutPeriode;
};

// Week: "DD/MM/YYYY hh:mm" of the column and quarter hour under the point
// (left of every column: the first day; above the grid 08:00, on or below
// its bottom 18:45). Month and planning: "DD/MM/YYYY" of the day cell under
// the point, empty on a cell without a day or outside every cell.
QString DateSousCurseur(const GeometrieCurseur& grille, int x, int y);
// The instant of such a text; invalid for an empty one.
QDateTime LireDateSousCurseur(const QString& texte);

// The box text's company part: its first p characters, p the position
// (counted from 1) of its first " - ", 0 without one.
int PositionTiret(const QString& texte);
QString SocieteDuCadre(const QString& texte);

// Done tasks, events copied from a recurring appointment of the desktop
// calendar, and every planning bar stay where they are. The stored Detail is
// tested, not the shortened box text.
inline const QString kEvenementRecurrent = QStringLiteral("Evènement récurrent");
bool EstDeplacable(const QString& detail, Vue vue);

// One step of a drag of the box by the pointer (x, y inside the box, yDepart
// where the press was inside it): up and down by the pointer's move inside
// the column's bounds, and one column right or left once the pointer leaves
// the box sideways by more than 100 twips; from Sunday no further right,
// from Monday no further left. Gives the box's new top-left corner.
QPoint PasGlissement(const QRect& boite, const std::array<QRect, 7>& colonnes, double x, double y, double yDepart);
// A drop nearer than 200 twips both ways to the start is a click.
bool EstUnClic(const QPoint& position, const QPoint& depart);
// One step of the glide back: a sixth of the remaining distance.
inline constexpr int kPasRetour = 20;
inline constexpr int kIntervalleRetourMs = 20;
QPoint PasRetour(const QPoint& position, const QPoint& origine);
// The other boxes of the dropped box's column that it covers go below it,
// and so does one that covers it from above (index: the dropped box).
void DecalerVoisins(QList<QRect>& boites, int index);

// "Confirmez-vous la modification de la planification de cet évènement ?",
// two line breaks and "Nouvelle planification : jeudi 12 mars à 09:30" (the
// day alone in the month).
QString TexteConfirmation(const QDateTime& quand, Vue vue);
// The re-planned instant: the month drops the time of day.
QDateTime InstantReplanifie(const QDateTime& sousLeCadre, Vue vue);

// The row of a moved event as the drop needs it.
struct EvenementDeplace {
  QString utilisateur;
  QVariant numSoc;  // null when the row has none
};
std::optional<EvenementDeplace> LireEvenementDeplace(Base& base, qint64 num);
inline const QString kPlanificationModifiee = QStringLiteral("Planification modifiée");
// One statement: the new date and DtMAJ now, and, the first time only (the
// stored Detail tested), the line "Planification modifiée par <login>" in
// front of the text. False when the row could not be written or is gone.
bool Replanifier(Base& base, qint64 num, const QDateTime& quand, const QString& login);

// The refresh of one event in the week: its row when it belongs to the login
// or "Tous" and lies in [debut, fin).
std::optional<LigneEvenement> LireEvenementSemaine(Base& base, qint64 num, const QString& login, const QDate& debut, const QDate& fin);
// Its box: the full drawing's text and colour, at its own quarter-hour row
// (not limited to the grid, no search for a free row), (minutes / 15) ×
// (column height / 42) + 15 high, at least 300. None for a row of a deleted
// company or without a date.
std::optional<Boite> BoiteRafraichie(const LigneEvenement& ligne, const GeometrieSemaine& grille, const QDate& aujourdhui);
// The refresh rebuilds the recurring events for these words (exact case).
bool ReveilleRecurrents(const QString& detail);

// The detail panel of a box: the title (the company part, else the type of
// the text) and the body (the text after the first " - ").
struct TextesDetail {
  QString titre;
  QString corps;
};
TextesDetail TextesDuDetail(const QString& texte);
// The panel's left edge: beside the pointer, or against the limit.
int GaucheDuDetail(int gaucheVoulue, int largeurPanneau, int limite);

// The event menu: "Consulter la société" when the text's first " - " stands
// after its third character; "Marquer comme réalisé" while the stored Detail
// holds no done mark.
struct EtatMenu {
  bool consulterSociete = false;
  bool marquerRealise = true;
};
EtatMenu EtatDuMenu(const QString& texteCadre, const QString& detailStocke);
// The stored Detail and company of an event, for the menu (empty, null when
// the row is gone).
struct DetailEvenement {
  bool trouve = false;
  QString detail;
  QVariant numSoc;
};
DetailEvenement LireDetailEvenement(Base& base, qint64 num);

// The opening text of a new action at a place: "Le 12/03/2026 à 09H30, ".
QString TexteNouvelleAction(const QString& dateSousCurseur);
// A box whose text holds it opens nothing on a double-click.
inline const QString kAffectation = QStringLiteral("AFFECTATION du ");

}  // namespace Calendrier
