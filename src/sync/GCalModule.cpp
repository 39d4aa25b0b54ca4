#include "sync/GCalModule.h"

#include "core/AppelsProvisoires.h"

// The calendar requests come with the synchronisation run; until then no
// calendar is reachable.
bool ListerAgendasGoogle(const QString&) { return false; }
// The synchronisation and the deletion of copies are only noted meanwhile.
void SynchroAgendaGoogle() { AppelsProvisoires::Noter(QStringLiteral("SynchroAgendaGoogle")); }
void SupprimerEvtGoogle(const QString& numEvenement) { AppelsProvisoires::Noter(QStringLiteral("SupprimerEvtGoogle ") + numEvenement); }
