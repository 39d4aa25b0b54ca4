#include "events/ModEvenements.h"

// Recurring events come with the event store; until then there are none.
void ChargerRecurrents(bool) {}
