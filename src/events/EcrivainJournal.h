#pragma once
// The events folder's provider of the journal writer (core/JournalEvenements).

// Installs the journal operations in core. Called when the folders register
// their screens, and by tests that write the journal.
void EnregistrerJournalEvenements();
