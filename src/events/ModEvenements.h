#pragma once
// The event store: the journal of every company.

// Loads the user's recurring events, from their cache file unless forced.
void ChargerRecurrents(bool forcer);
