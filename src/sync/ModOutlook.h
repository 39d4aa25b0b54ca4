#pragma once
// Exchange with the desktop mail program: its mail and its calendar.

#include <QString>

// Imports the mails sent from today minus joursEnArriere to today from a
// folder of the desktop mail program ("defaut" or "Boîte de réception": its
// inbox; any other text, or an empty one while the main window shows, the
// folder the user picks) into the message store, then files them, and ends
// on the assistant's "Intégration terminée" (not under the splash nor in the
// background instance). Nothing when the install folder holds NoEmails.txt.
void RecupererMailsOutlook(int joursEnArriere, const QString& dossier);
// Imports the items of an Outlook contacts folder into companies and
// contacts (ImportContactsOutlook.h): the default folder while dossier (the
// assistant's box DossierContacts) holds any text, else the folder the user
// picks, whose name then goes into the box. Ends on "Traitement terminé";
// a folder of another kind: its message, the box emptied, nothing imported.
void ImporterOutlook(const QString& dossier);
// Two-way synchronisation of the user's planned events with the desktop
// calendar (both phases, SynchroOutlook.h); silent, nothing written when
// Outlook is not there.
void SynchroAgendaOutlook();
// Exports the contacts of the companies changed since the last export into
// the desktop mail program's contacts, one sub-folder per category
// (ExportContactsOutlook.h); "Outlook n'est pas joignable" when it cannot
// be reached.
void SyncContactOutlook();

// Creates (an event without marker), updates (a linked one: subject, body,
// start) or deletes (supprimer) the desktop calendar's appointment of the
// event. The third argument changes nothing: every statement of the export
// is its own, nothing is left open for the caller.
void ExporterEvtOutlook(int numEvenement, bool supprimer, bool garderBaseOuverte);
