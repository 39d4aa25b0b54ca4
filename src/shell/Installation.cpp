/*
 * Builds paths to the installed files, giving the Program Files copy priority over the one in the
 * initial folder. The fallback path is returned without checking that it exists, so callers must
 * handle a file that cannot be opened.
 */
#include "shell/Installation.h"

#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "platform/Environnement.h"

#include <QFileInfo>

namespace Installation {

QString CheminProgramFiles(const QString& relatif) {
  return Environnement::ProgramFiles() + u'/' + kNomDossierProduit + u'/' + relatif;
}

QString Fichier(const QString& relatif) {
  const QString chemin = CheminProgramFiles(relatif);
  if (QFileInfo::exists(chemin)) return chemin;
  const QString dossier =
      Principale::CheminInitial.isEmpty() ? Environnement::CheminInitial() : Principale::CheminInitial;
  return dossier + u'/' + relatif;
}

}  // namespace Installation
