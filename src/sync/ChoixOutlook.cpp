#include "sync/ChoixOutlook.h"

#include "core/Principale.h"
#include "platform/outlook/OutlookDav.h"

#include <QUrl>

namespace {

// A collection's address always ends with "/", so that items resolve inside it.
QUrl Collection(const QString& texte) {
  QString adresse = texte.trimmed();
  if (!adresse.isEmpty() && !adresse.endsWith(u'/')) adresse += u'/';
  return QUrl(adresse);
}

}  // namespace

void InstallerOutlookDesReglages() {
  if (Principale::Texte(QStringLiteral("OutlookServeur")).trimmed().compare(QStringLiteral("dav"), Qt::CaseInsensitive) != 0) {
    Outlook::DefinirPasserelleOutlook(nullptr);
    return;
  }
  Outlook::ReglagesDav reglages;
  reglages.agenda = Collection(Principale::Texte(QStringLiteral("OutlookDavAgenda")));
  reglages.carnets = Collection(Principale::Texte(QStringLiteral("OutlookDavCarnets")));
  reglages.utilisateur = Principale::Texte(QStringLiteral("OutlookDavUtilisateur"));
  // Kept protected in the settings row; the store gives it in clear here.
  reglages.motDePasse = Principale::Texte(QStringLiteral("OutlookDavMotDePasse"));
  reglages.maildir = Principale::Texte(QStringLiteral("OutlookMaildir"));
  Outlook::DefinirPasserelleOutlook(std::make_shared<Outlook::OutlookDav>(reglages));
}
