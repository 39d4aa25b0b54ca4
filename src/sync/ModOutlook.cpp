#include "sync/ModOutlook.h"

#include "core/AppelsProvisoires.h"

// No desktop mail program is linked yet: nothing to import or synchronise.
void RecupererMailsOutlook(int, const QString&) {}
void SynchroAgendaOutlook(int) {}
// Until the desktop calendar is reachable the export is only noted.
void ExporterEvtOutlook(int numEvenement, bool supprimer, bool) {
  AppelsProvisoires::Noter(QStringLiteral("ExporterEvtOutlook %1 %2").arg(numEvenement).arg(supprimer ? 1 : 0));
}
