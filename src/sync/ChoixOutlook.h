#pragma once
// The Outlook of the process, as the personal settings choose it: none
// ("absent", the default) or the CalDAV/CardDAV server they name.

// Installs the back-end the settings name; called once the settings are
// loaded, and again when they change.
void InstallerOutlookDesReglages();
