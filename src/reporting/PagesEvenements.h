#pragma once
// The pages about events, from rows already read: a user's action list of a
// day or a week, the weekly activity report, and one event's sheet.

#include "reporting/ValeursPage.h"

#include <QDate>
#include <QStringList>

// Modes of the action list: the day shown (or today), the next day (or the
// day shown), the week, the week's activity report.
namespace ModeActions {
inline constexpr int Jour = 0;
inline constexpr int Lendemain = 1;
inline constexpr int Semaine = 2;
inline constexpr int Rapport = 4;
}  // namespace ModeActions

struct PeriodeActions {
  QDate debut;
  QDate fin;  // excluded
};

// Modes 2 and 4: the week from Monday to Sunday of the day given (today when
// the text is not a date), a Sunday giving the week after it. Other modes:
// the day given, else today (mode 0) or tomorrow (mode 1).
PeriodeActions PeriodeDesActions(int mode, const QString& date, const QDate& aujourdhui);

// The rows of the action list: every field of the event, and its company's
// (RaisonSociale, Adresse1, Adresse2, CP, Ville, Telephone) prefixed
// "Soc" ("SocRaisonSociale"...), SocNum null when the company is not found.
struct ListeActions {
  int mode = ModeActions::Jour;
  PeriodeActions periode;
  QString utilisateur;       // whose events they are
  Rangees evenements;        // in date order
  Rangees tachesSansDate;    // modes 0 and 1, the current login's, oldest created first
};
QStringList PageActions(const ListeActions& liste, const ContextePage& contexte);

// The sheet of an event, with its company's row.
QStringList PageEvenement(const Rangee& evenement, const Rangee& societe, const ContextePage& contexte);
