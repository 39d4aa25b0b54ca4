#pragma once
// The event store: the journal of every company.

#include <QString>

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

// The one-line display form of an event's Detail or of a mail body.
QString NettoyerDetail(const QString& texte);
