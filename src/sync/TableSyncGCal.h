#pragma once
// The table of the Google calendar links, as the settings dialog makes it
// when Google synchronisation is switched on.

// Creates the table of the Google calendar links (SyncGCal) with its two
// look-up indexes when it is missing; false, after the message "Echec de la
// création de la table 'SyncGCal'.", when it could not be made.
bool CreerTableSyncGCal();
