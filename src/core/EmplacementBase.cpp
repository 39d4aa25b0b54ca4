/*
 * Works out which folder's database the program opens, and keeps each step of the search in a
 * Choix. Localiser settles the local folder, then the redirection, then tries the candidates in
 * order and stops at the first that holds the database.
 */
#include "core/EmplacementBase.h"
#include "core/Redirection.h"

#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QFileInfo>

namespace EmplacementBase {

bool BaseDans(const QString& dossier) { return !dossier.isEmpty() && QFileInfo::exists(dossier + u'/' + kNomFichierBase); }

QString LireRedirection(const QString& fichier) {
  return Redirection::Lire(fichier);
}

// When nothing was found, dossier holds the last candidate tried, so the path is built on produit
// instead.
QString Choix::Fichier() const { return (trouvee ? dossier : produit) + u'/' + kNomFichierBase; }

Choix Localiser() {
  Choix choix;
  choix.produit = DossierProduit();
  if (BaseDans(choix.produit)) {
    choix.local = choix.produit;
  } else {
    // The older installation kept its database in the program's own folder.
    const QString ancienneInstallation = Environnement::ProgramFiles() + u'/' + kNomDossierProduit;
    choix.local = QFileInfo(ancienneInstallation).isDir() ? ancienneInstallation : QDir::currentPath();
  }
  choix.fichierRedirection = choix.produit + QStringLiteral("/redirection.txt");
  choix.redirectionPresente = QFileInfo::exists(choix.fichierRedirection);
  if (choix.redirectionPresente) {
    choix.dossierRedirige = LireRedirection(choix.fichierRedirection);
    // A redirection to a folder without the database is recorded but not followed, and the search
    // starts from local.
    choix.redirectionSuivie = BaseDans(choix.dossierRedirige);
  }
  const QString candidats[] = {choix.redirectionSuivie ? choix.dossierRedirige : choix.local, Environnement::AppData(),
                               Environnement::ProgramData()};
  for (const QString& candidat : candidats) {
    choix.dossier = candidat;
    if (BaseDans(candidat)) {
      choix.trouvee = true;
      break;
    }
  }
  return choix;
}

}  // namespace EmplacementBase
