#pragma once
// Exchange with the desktop mail program: its mail and its calendar.

#include <QString>

// Imports the mails received since today minus joursEnArriere from a folder
// of the desktop mail program ("defaut": its inbox) into the message store,
// then files them. Nothing when the install folder holds NoEmails.txt.
void RecupererMailsOutlook(int joursEnArriere, const QString& dossier);
// Imports the contacts of a contacts folder of the desktop mail program
// into companies and contacts: its default folder while dossier holds any
// text (the import assistant passes its box DossierContacts), else the
// folder the user picks. Reports its own errors.
void ImporterOutlook(const QString& dossier);
// Two-way synchronisation of the user's planned events with the desktop
// calendar (both phases, SynchroOutlook.h); silent, nothing written when
// Outlook is not there.
void SynchroAgendaOutlook();
// Exports the companies and contacts changed since the last export into the
// desktop mail program's contacts.
void SyncContactOutlook();

// No desktop mail program is linked yet: its inbox is a folder of .eml
// files (sub-folders for the other folders), empty by default, so that
// nothing is imported.
void DefinirBoiteOutlook(const QString& dossier);

// Creates (an event without marker), updates (a linked one: subject, body,
// start) or deletes (supprimer) the desktop calendar's appointment of the
// event. The third argument changes nothing: every statement of the export
// is its own, nothing is left open for the caller.
void ExporterEvtOutlook(int numEvenement, bool supprimer, bool garderBaseOuverte);
