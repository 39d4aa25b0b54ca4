#pragma once
// The print-outs of events: a user's actions of a day or a week, the weekly
// activity report (PagesEvenements.h), and one event's sheet, each written
// to TempQuorvel.html of the private temporary folder and shown in the print
// preview. A page not ready in time is given up without a word.

#include <QString>

// Mode 0 the day given (or today), 1 the day given (or tomorrow), 2 the
// week, 4 the activity report of the week; an empty user is the current
// login. The page's path, empty when none was written.
QString ImprimerActions(int mode, const QString& date, const QString& utilisateur);

// The sheet of one event: "Problème d'accès à cet évènement." when there is
// no such event; nothing when its company is gone. True when a page was
// written.
bool ImprimerEvt(int numEvt);
