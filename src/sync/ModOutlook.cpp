#include "sync/ModOutlook.h"

// No desktop mail program is linked yet: nothing to import or synchronise.
void RecupererMailsOutlook(int, const QString&) {}
void SynchroAgendaOutlook(int) {}
