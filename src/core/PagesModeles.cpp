#include "core/PagesModeles.h"

#include "core/Principale.h"
#include "platform/Environnement.h"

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
  const QString dossier = QDir(Environnement::Temp()).filePath(QStringLiteral("BXPages"));
  if (!QDir().mkpath(dossier)) return QString();
  const QString copie = QDir(dossier).filePath(nom);
  QFile fichier(copie);
  if (fichier.open(QIODevice::ReadOnly) && fichier.readAll() == texte) return copie;
  fichier.close();
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(texte) != texte.size()) return QString();
  return copie;
}

}  // namespace PagesModeles
