/*
 * Empties one folder into another, one file per pass, in name order. Each pass takes the first
 * listed name not in refuses, has NomLibre find it a free name in the destination, then renames
 * the file across.
 */
#include "mail/PiecesAEnvoyer.h"

#include "core/Chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace PiecesAEnvoyer {

namespace {

constexpr QDir::Filters kFichiers = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;

// The first name of the file's kind that the folder does not hold.
QString NomLibre(const QDir& dossier, const QString& nom) {
  if (!dossier.exists(nom)) return nom;
  // Only the last suffix counts as the extension: if "devis.tar.gz" is taken, "devis.tar (2).gz"
  // is tried next.
  const QFileInfo info(nom);
  const QString base = info.completeBaseName();
  const QString extension = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
  for (int n = 2;; ++n) {
    const QString candidat = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
    if (!dossier.exists(candidat)) return candidat;
  }
}

}  // namespace

QStringList Deplacer(const QString& depot, const QString& destination) {
  QStringList deplaces;
  const QDir source(depot);
  const QDir cible(destination);
  if (!source.exists() || !QDir().mkpath(destination)) return deplaces;
  QSet<QString> refuses;
  for (;;) {
    QString suivant;
    for (const QString& nom : source.entryList(kFichiers, QDir::Name))
      if (!refuses.contains(nom)) {
        suivant = nom;
        break;
      }
    if (suivant.isEmpty()) return deplaces;
    const QString nom = NomLibre(cible, suivant);
    // QFile::rename does not overwrite, so a file created under nom since the check makes it fail.
    if (QFile::rename(source.filePath(suivant), cible.filePath(nom))) deplaces << nom;
    else refuses.insert(suivant);
  }
}

}  // namespace PiecesAEnvoyer
