#include "automation/ModProcessus.h"

// The process engine comes with its own screens; until then there is no
// task to run.
void ExecuterTaches() {}
