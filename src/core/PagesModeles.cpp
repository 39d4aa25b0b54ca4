#include "core/PagesModeles.h"

#include "core/Chemins.h"
#include "core/Fichiers.h"
#include "core/Principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PagesModeles {

QByteArray Contenu(const QString& nom) {
  QFile ressource(QStringLiteral(":/modeles/") + nom);
  if (!ressource.open(QIODevice::ReadOnly)) return {};
  return ressource.readAll();
}

QString Chemin(const QString& nom) {
  if (!Principale::CheminInitial.isEmpty()) {
    const QString installee = QDir(Principale::CheminInitial).filePath(nom);
    if (QFileInfo::exists(installee)) return installee;
  }
  const QByteArray texte = Contenu(nom);
  if (texte.isEmpty()) return QString();
  const QString dossier = Chemins::FichierTemporaire(QStringLiteral("BXPages"));
  if (dossier.isEmpty() || !QDir().mkpath(dossier)) return QString();
  const QString copie = QDir(dossier).filePath(nom);
  QFile fichier(copie);
  if (fichier.open(QIODevice::ReadOnly) && fichier.readAll() == texte) return copie;
  fichier.close();
  // A view may be reading the page: it is replaced whole.
  if (!Fichiers::RemplacerFichier(copie, texte)) return QString();
  return copie;
}

}  // namespace PagesModeles
