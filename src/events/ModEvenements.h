#pragma once
// The event store: the journal of every company.

#include <QDateTime>
#include <QString>
#include <optional>

// Loads the user's recurring events, from their cache file unless forced.
void ChargerRecurrents(bool forcer);

// Marks the event done: appends the "Tâche exécutée le ... par ..." line to
// its Detail and stamps DtMAJ; an undated task (date text starting
// "01/01/2030") also gets today as its date. Then refreshes the company
// screen's follow-up and the open agenda views. False, after telling the
// user, when the row could not be written.
bool MarquerRealise(int numEvenement, int numSociete, const QString& date, const QString& texte);

// Asks for confirmation, then removes the event: marked 'DELETED' in
// synchronised mode, deleted otherwise. Refreshes as MarquerRealise does and
// reloads the recurring events when the text is a recurring one. False when
// the user declined or the row could not be written.
bool SupprimerEvenement(int numEvenement, int numSociete, const QString& date, const QString& texte);

// The one-line display form of an event's Detail or of a mail body: origin
// tags, quote header, Outlook link, mail images and leading attachment
// references cut away, lines joined by blanks, ";" turned into ",".
QString NettoyerDetail(const QString& texte);

// Readers of French event texts. None keeps state; each reads the clock (the
// overloads that take it are for callers that already hold "now") and the
// settings at every call.

// The date a text means, day/month/year: computed dates as DD/MM/YYYY, dates
// assembled from typed words in their typed form ("5/3/2027"), "01/01/2030"
// for a task without a date, the action editor's date box or today when the
// text names none. Weekend dates move to Monday when the setting WE is 1.
QString InterpreterDate(const QString& texte);
QString InterpreterDate(const QString& texte, const QDateTime& maintenant);

// The time of day a text means ("14:30", "9:00", "12:07:00" for "dans 2 h");
// the current time "HH:MM" when it names none.
QString InterpreterHeure(const QString& texte);
QString InterpreterHeure(const QString& texte, const QDateTime& maintenant);

// How long the action a text describes lasts, in whole minutes; a default by
// activity when the text states no length. nullopt when the stated length
// does not fit an integer count of minutes ("pendant 9999 ans").
std::optional<int> InterpreterDuree(const QString& texte);

// The event-type label of a text (a sales-process stage, an action type
// written between brackets, a keyword rule's label, the custom type, or
// "Divers"), through the translation table.
QString TypeEvenement(const QString& texte);
