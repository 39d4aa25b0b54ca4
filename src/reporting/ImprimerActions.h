#pragma once
// The print-out of a user's actions: an HTML page of the temporary folder
// listing, for a day or a week, each action with its date and time, its
// company, its text and whether it is done, then the counts of calls,
// meetings and proposals. Until the print preview is built, the page is
// handed to the desktop, which shows and prints it.

#include <QDate>
#include <QString>

struct PeriodeActions {
  QDate debut;
  int jours = 1;
};

// Kinds 0 and 1: the day of the date text when it is a date, else today (0)
// or tomorrow (1); kind 2: the seven days from the Monday of the date's
// week (today's when no date; a Sunday gives the following Monday).
PeriodeActions PeriodeDesActions(int genre, const QString& date, const QDate& aujourdhui);

// Writes the page for that user (empty: the current user) and opens it;
// the page's path, empty when it could not be written.
QString ImprimerActions(int genre, const QString& date, const QString& utilisateur);
