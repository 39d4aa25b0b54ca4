/*
 * Deletes a file unless the installed hook reports it held; a missing file succeeds without
 * consulting the hook, which stays in force for the whole process until replaced.
 */
#include "platform/FichiersVerrouilles.h"

#include <QFile>
#include <QFileInfo>

namespace FichiersVerrouilles {

namespace {

std::function<bool(const QString&)>& Testeur() {
  static std::function<bool(const QString&)> testeur;
  return testeur;
}

}  // namespace

bool Supprimer(const QString& chemin) {
  if (!QFileInfo::exists(chemin)) return true;
  if (Testeur() && Testeur()(chemin)) return false;
  return QFile::remove(chemin);
}

void DefinirTesteur(std::function<bool(const QString&)> estTenu) { Testeur() = std::move(estTenu); }

}  // namespace FichiersVerrouilles
