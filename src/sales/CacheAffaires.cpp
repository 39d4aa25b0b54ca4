#include "sales/CacheAffaires.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Principale.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace CacheAffaires {

QString NomFichier() {
  const QString base = QFileInfo(Principale::Chemin + u'/' + kNomFichierBase).absoluteFilePath();
  const QByteArray empreinte = QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
  return QStringLiteral("ListeAff-") + QString::fromLatin1(empreinte) + QStringLiteral(".txt");
}

QString Fichier() { return Chemins::FichierTemporaire(NomFichier()); }

void Supprimer() {
  const QString fichier = Fichier();
  if (!fichier.isEmpty()) QFile::remove(fichier);
}

}  // namespace CacheAffaires
