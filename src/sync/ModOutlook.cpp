#include "sync/ModOutlook.h"

#include "core/AppelsProvisoires.h"
#include "core/MessageBox.h"
#include "platform/outlook/PasserelleOutlook.h"

// No desktop mail program is linked: the call is noted with the folder asked
// for ("" for the picker) and the gateway's refusal is shown.
void ImporterOutlook(const QString& dossier) {
  AppelsProvisoires::Noter(QStringLiteral("ImporterOutlook ") + dossier);
  QStringList comptes;
  if (const Outlook::ErreurAutomation erreur = Outlook::PasserelleOutlookCourante().Ouvrir(comptes))
    AfficherMessage(erreur.description, 0);
}

// Until the desktop contacts are reachable their export is only noted.
void SyncContactOutlook() { AppelsProvisoires::Noter(QStringLiteral("SyncContactOutlook")); }

