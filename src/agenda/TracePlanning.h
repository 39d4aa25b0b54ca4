#pragma once
// The planning view of the calendar screen, apart from the widgets: one row
// per company and one bar per event over a strip of days that starts on the
// Sunday of the week before the consulted one. The shared "Planning" entries
// and the shown login's planned actions are charted in the normal mode; the
// logs of the automatic processes in the process mode (box "Processus" of
// the type filter). A drawing is a model in twips (rows, bars, print
// records) that the screen lays over its frame.

#include "agenda/TraceCalendrier.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class Base;

namespace Calendrier {

// One day column of the strip, a row of the list, a bar's height (twips).
inline constexpr int kLargeurJourPlanning = 315;
inline constexpr int kHauteurLignePlanning = 225;
inline constexpr int kHauteurBarre = 240;
// Bars charted at most by one load, and print records kept.
inline constexpr int kBarresMax = 200;
inline const QString kNomIndetermine = QStringLiteral("Indéterminé");
inline const QString kMessagePlafond = QStringLiteral("200 premières occurrences affichées");

// The first day: the Sunday of the week before the consulted date's week
// (weeks from Sunday to Saturday).
QDate DebutPlanning(const QDate& consultee);
// The width of the day strip that starts at that left and stops before the
// limit of the bars: whole day columns only (twips).
int LargeurBandeJours(int gauche, int limite);
// "Du 01 mars au 01 avr. 2026".
QString LegendePlanning(const QDate& debut);
// The day numbers from the first day to 56 days after the consulted date,
// three characters each, right-aligned.
QString BandeJours(const QDate& consultee);

struct DemandePlanning {
  QDate consultee;
  QString utilisateurAffiche;
  QString login;  // the current user: the only one who sees his private events
  Filtre filtre;
  bool ModeProcessus() const { return filtre[5]; }
};

// The candidate rows of the mode, by company number then date, with their
// owner and their company (name, category, whether its row exists).
Selection SelectionPlanning(Base& base, const DemandePlanning& demande);

// Whether a selected row is charted (the type filter, privacy, deleted
// companies, undated tasks).
bool EstTracee(const LigneEvenement& ligne, const DemandePlanning& demande);

// The length of a bar in days from the duration read in the text, in
// minutes: rounded to the nearest day, halves to the even one.
qint64 JoursDeDuree(std::optional<int> minutes);

// Where the bars go, in twips: the frame on the screen, the list's width and
// the left edge of Image2, beyond which no bar reaches.
struct GeometriePlanning {
  QRect cadre;  // FramePlanning on the screen
  int largeurListe = 2375;
  int gaucheImage2 = 14900;
};

struct LignePlanning {
  QString texte;
  qint64 numSoc = 0;
};

struct BarrePlanning {
  Boite boite;
  bool visible = false;
};

struct TracePlanning {
  QDate debut;
  QString legende;
  QString bande;
  // The today marker's left edge inside the frame.
  int gaucheAujourdhui = 0;
  QList<LignePlanning> lignes;
  QList<BarrePlanning> barres;
  // One record per bar, in bar order: "company;start;end;days".
  QStringList textesLignes = QStringList(kBarresMax);
  // The load stopped at the cap: the message is to be shown.
  bool plafond = false;
};

// Whether a bar at that place shows: left of Image2 and inside the frame's
// height, its borders excepted.
bool BarreVisible(const QRect& geometrie, const GeometriePlanning& grille);

TracePlanning TracerPlanning(const QList<LigneEvenement>& lignes, const DemandePlanning& demande, const GeometriePlanning& grille,
                             const QDate& aujourdhui);

}  // namespace Calendrier
