#pragma once
// The week and month views of the calendar screen, apart from the widgets:
// the selection of the shown login's events, the type filter, the week's
// quarter-hour slots with their overflow lists, the month's stacked boxes,
// the login's recurring events and the colour code of an event's type. A
// drawing is a model in twips (boxes with their number, text, colour letter
// and geometry) that the screen lays over its grids.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

class Base;

namespace Calendrier {

enum class Vue { Semaine = 0, Mois = 1, Planning = 2 };

// The six boxes of the type filter: 0 "Tâches réalisées", 1 "Tâches à
// faire", 2 "Echanges tel.", 3 "Echanges Email", 4 "Autre", 5 "Processus".
struct Filtre {
  std::array<bool, 6> coches{true, true, false, false, false, false};
  bool operator[](int i) const { return coches.at(i); }
};

// The Monday of the week of a date; a Sunday gives the Monday after it.
QDate LundiAffiche(const QDate& consultee);
// Hidden cells before day 1 in the month grid: Monday 0 ... Sunday 6.
int DecalageMois(const QDate& premierJour);
// The week row of a time: 08:00 is row 0, one row a quarter of an hour,
// rounded down (07:45 is -1); no time of day (00:00) is row 0.
int LigneDeLHeure(const QDateTime& instant);
// The company name of a box: "PARTICULIER " taken out, 14 characters.
QString NomSociete(const QString& raisonSociale);

// Colour letters by type label: strong "B", "R", "J", "V" or none; light
// their lower case, or "g".
QString LettreForte(const QString& libelle);
QString LettreLegere(const QString& libelle);
// A week box: light when its day is past or the event is done, strong
// otherwise; "Z" for a strong label outside the table.
QString CouleurSemaine(const QString& libelle, const QDate& jour, const QString& detail, const QDate& aujourdhui);
// A month box of the journal: the label compared with the table's labels
// through the translation; none outside it (the template's colour).
QString CouleurMois(const QString& libelle);
// A month box of a recurring event: the label turned back into its source
// text; quotes take the telephone's blue.
QString CouleurMoisRecurrent(const QString& libelle);

// A row of the journal as the views read it, with its company's name and
// category (empty when it has none or the row cannot be read).
struct LigneEvenement {
  qint64 num = 0;
  QVariant numSoc;  // null when the row has none
  QDateTime date;
  QDateTime creation;
  QString detail;
  QString raisonSociale;
  QString categorie;
  // Read when the query gives them: the owner, and whether the company row
  // exists (column NumSociete, the company's own key).
  QString utilisateur;
  bool societeTrouvee = false;
};

struct Selection {
  QList<LigneEvenement> lignes;
  // Reading stopped on a failure; the rows read before it are kept.
  bool interrompue = false;
};

// What the full week drawing and the refresh of one event share: the name a
// box shows for the row (false for a deleted company), the event text cut
// to 100 characters, and the box text "name - type CR LF text" (the text
// alone without a name).
bool NomDeLaLigne(const LigneEvenement& ligne, QString& nom);
QString TexteCourtSemaine(const QString& detail);
QString TexteBoiteSemaine(const QString& nom, const QString& type, const QString& texte);

// The rows of a query of the views' columns (Num, NumSoc, DateEvenement,
// DateCreationEvt, Detail, RaisonSociale, Categorie, and when present
// Utilisateur and NumSociete); a row that cannot be read ends the reading,
// logged, and the rows before it are kept.
Selection LireSelection(Base& base, const QString& sql, const QVariantList& parametres);
// The select list of those columns, for a query that adds its WHERE clause
// on e (Evenements) and s (Societes).
QString ColonnesDesVues();
// The week's rows of the login, "Tous" and "Planning" from the Monday (in)
// to the next Monday (out), latest first; history entries only when one of
// the boxes 2 to 5 is ticked.
Selection SelectionSemaine(Base& base, const QString& login, const QDate& debut, const Filtre& filtre);
// The month's planned rows of the login and "Tous", latest first.
Selection SelectionMois(Base& base, const QString& login, const QDate& consultee);

// One event box, in twips.
struct Boite {
  qint32 data = 0;
  QString texte;
  QString couleur;  // empty: the template's colour
  QRect geometrie;
  // The event's stored Detail (a recurring event's text), for the rules
  // that must not read the shortened text of the box.
  QString detail;
  bool recurrent = false;
};

// A quarter-hour slot of the week: empty, "o" (covered by an event that
// began above) or an entry record "title;type;date; minutes;text; num; numSoc".
struct Case {
  QString texte;
  // The event lasts over 1000 minutes: its box is the planning mark's height.
  bool planning = false;
  QString detail;
  bool EstEntree() const { return texte.size() >= 2; }
};
inline constexpr int kJoursSemaine = 7;
inline constexpr int kLignesSemaine = 46;  // rows 0 to 45; row 45 is never drawn
using CasesSemaine = std::array<std::array<Case, kLignesSemaine>, kJoursSemaine>;

// The grids the boxes are laid on, in twips.
struct GeometrieSemaine {
  std::array<QRect, 7> colonnes;  // Shape3(0) to Shape3(6), Monday to Sunday
  int hauteurEcran = 12000;
};
struct GeometrieMois {
  QPoint origine;                  // FrameMois
  std::array<QRect, 42> cellules;  // CJ(0) to CJ(41), relative to FrameMois
};

// What a drawing needs besides the rows.
// An appointment of the desktop calendar drawn over the week.
struct RendezVousSemaine {
  QDateTime debut;
  int minutes = 0;
  QString sujet;
};

struct Demande {
  QDate consultee;
  QString utilisateurAffiche;
  QString login;  // the current user, whose recurring events are cached
  Filtre filtre;
  QStringList recurrents;
  QDate aujourdhui;
  // The desktop calendar's appointments of the week, in start order (given
  // only when the shown user is the login): each takes the slot of its day
  // and start quarter hour when it is free, titled "[Outlook] " + subject,
  // after the events and before the recurring ones.
  QList<RendezVousSemaine> rendezVousOutlook;
};

struct TraceSemaine {
  QDate debut, fin;  // Monday included, next Monday excluded
  QString legende;   // "Semaine du 09 mars au 15 mars 2026"
  std::array<QString, 7> nomsJours, datesJours;
  CasesSemaine cases;
  std::array<QString, 7> reste;
  std::array<bool, 7> loupe{};
  QList<Boite> boites;
};

struct TraceMois {
  QDate debut;      // Monday of the consulted week
  QString legende;  // "mars 2026"
  int decalage = 0;
  std::array<QString, 42> numeros;
  std::array<bool, 42> visibles{};
  std::array<QString, 41> textesLignes;  // day d - 1: "name - type<br>" per box
  QList<Boite> boites;
};

TraceSemaine TracerSemaine(const QList<LigneEvenement>& lignes, const Demande& demande, const GeometrieSemaine& grille);
TraceMois TracerMois(const QList<LigneEvenement>& lignes, const Demande& demande, const GeometrieMois& grille);

}  // namespace Calendrier
