#include "sync/ModOutlook.h"

#include "core/AppelsProvisoires.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "mail/NomsMail.h"
#include "platform/courrier/MessageRecu.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

namespace {

QString& BoiteOutlook() {
  static QString dossier;
  return dossier;
}

}  // namespace

void DefinirBoiteOutlook(const QString& dossier) { BoiteOutlook() = dossier; }

void RecupererMailsOutlook(int joursEnArriere, const QString& dossier) {
  if (QFileInfo::exists(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"))) return;
  if (BoiteOutlook().isEmpty()) return;
  const QString sousDossier = dossier == u"defaut" ? QString() : CourrierRecu::NomFichierSur(dossier);
  const QDir source(sousDossier.isEmpty() ? BoiteOutlook() : BoiteOutlook() + u'/' + sousDossier);
  const QDate depuis = Horloge::Aujourdhui().addDays(-joursEnArriere);
  Fenetres::Charger(NomsMail::FormRecupMails::Nom);
  for (const QFileInfo& fichier : source.entryInfoList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
    const MessageRecu message = MessageRecu::DepuisFichier(fichier.filePath());
    if (!message.EstCharge()) {
      Logs::LogErreur(QStringLiteral("ModOutlook.RecupererMailsOutlook"), 0, message.DerniereErreur());
      continue;
    }
    if (message.Date().isValid() && message.Date().date() < depuis) continue;
    Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::AnalyserDonnees, QVariant::fromValue(message),
                      QStringLiteral("Outlook"));
  }
  Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::MAJbaseCourrier);
}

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

