#include "sync/GCalModule.h"

#include "core/Horloge.h"
#include "core/ValeursProcessus.h"

bool JetonValide() {
  return !JetonAccesGoogle.isEmpty() && ExpirationJetonGoogle.isValid() && ExpirationJetonGoogle > Horloge::Maintenant();
}

// The sign-in and the calendar requests come with the synchronisation
// screens; until then no calendar is reachable.
void getAuthToken(bool) {}
bool ListerAgendasGoogle(const QString&) { return false; }
void SynchroAgendaGoogle() {}
