#include "sync/GCalModule.h"

#include "core/AppelsProvisoires.h"
#include "core/ContexteEcrans.h"
#include "core/Horloge.h"

bool JetonValide() {
  const JetonGoogle& jeton = Contexte::Parametres().jeton;
  return !jeton.acces.isEmpty() && jeton.expiration.isValid() && jeton.expiration > Horloge::Maintenant();
}

// The sign-in and the calendar requests come with the synchronisation
// screens; until then no calendar is reachable.
void getAuthToken(bool) {}
bool ListerAgendasGoogle(const QString&) { return false; }
// The synchronisation and the deletion of copies are only noted meanwhile.
void SynchroAgendaGoogle() { AppelsProvisoires::Noter(QStringLiteral("SynchroAgendaGoogle")); }
void SupprimerEvtGoogle(const QString& numEvenement) { AppelsProvisoires::Noter(QStringLiteral("SupprimerEvtGoogle ") + numEvenement); }
