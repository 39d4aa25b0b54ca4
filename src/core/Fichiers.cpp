#include "core/Fichiers.h"

#include "core/Ansi.h"

#include <QFile>
#include <QFileInfo>

namespace Fichiers {

bool EcrireFichier(const QString& chemin, const QString& texte, int mode) {
  if (mode == 0 && QFileInfo::exists(chemin)) QFile::remove(chemin);
  QFile fichier(chemin);
  const QIODevice::OpenMode ouverture =
      mode == 1 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
  if (!fichier.open(ouverture)) return false;
  const QByteArray octets = Ansi::Encoder(texte) + QByteArrayLiteral("\r\n");
  return fichier.write(octets) == octets.size();
}

QString LireFichier(const QString& chemin) {
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return QString();
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  QString texte = Ansi::Decoder(fichier.readAll());
  if (texte.isEmpty()) return QString();
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  QStringList lignes = texte.split(u'\r');
  if (lignes.size() > 1 && lignes.last().isEmpty()) lignes.removeLast();
  return lignes.join(QStringLiteral("\r\n"));
}

}  // namespace Fichiers
