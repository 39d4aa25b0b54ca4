#pragma once
// Telvane's reading of a day and a time of day out of a French free text,
// for the event form of a new event typed on a phone. Rules of its own,
// not the main program's readers; "now" comes from core's Horloge. Pure
// functions: they never fail and always return a text.

#include <QString>

namespace remote {

// "DD/MM/YYYY" for a date reached from today, "d/m/yyyy" as assembled from
// the words of the text, "01/01/2030" for an undated task, today when the
// text names no date. Dates found by the rules are moved off the weekend.
QString InterpreterDate(const QString& texte);

// "h:mm" as read from the first 100 characters of the text ("14:30", "9:00",
// "25:00" offered as typed), "HH:mm:ss" for a time counted from now, the
// fixed meal times, else now (28 min 48 s later for a word of urgency).
QString InterpreterHeure(const QString& texte);

}  // namespace remote
