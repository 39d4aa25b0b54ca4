/*
 * Reads and writes small line-based text files. Both readers pass the whole content through
 * Decoder before cutting it into lines, and both writers go through EcrireLignes.
 */
#include "core/Redirection.h"

#include "core/Ansi.h"
#include "core/Fichiers.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace Redirection {

QString Decoder(const QByteArray& octets) {
  // Stateless makes a sequence cut off at the end count as an error: a Windows-1252 text ending in
  // "é" (byte E9) then falls through to Ansi::Decoder.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString texte = utf8.decode(octets);
  if (!utf8.hasError()) return texte.startsWith(QChar(0xFEFF)) ? texte.mid(1) : texte;
  return Ansi::Decoder(octets);
}

QStringList LireLignes(const QString& fichier) {
  QFile f(fichier);
  if (fichier.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression kFinDeLigne(QStringLiteral("\r\n|\n|\r"));
  QStringList lignes = Decoder(f.readAll()).split(kFinDeLigne);
  // Also drops the empty piece that split leaves after the final line end; a line of blanks stays.
  lignes.removeAll(QString());
  return lignes;
}

bool EcrireLignes(const QString& fichier, const QStringList& lignes) {
  QByteArray octets;
  for (const QString& ligne : lignes) octets += ligne.toUtf8() + QByteArrayLiteral("\r\n");
  return Fichiers::RemplacerFichier(fichier, octets);
}

QString Lire(const QString& fichier) {
  QFile f(fichier);
  if (fichier.isEmpty() || !f.open(QIODevice::ReadOnly)) return QString();
  // The first line as it stands, even empty: a file whose first line is empty
  // names no folder.
  static const QRegularExpression kFinDeLigne(QStringLiteral("\r\n|\n|\r"));
  return Decoder(f.readAll()).section(kFinDeLigne, 0, 0);
}

// An empty folder writes a lone CR LF, which Lire gives back as empty.
bool Ecrire(const QString& fichier, const QString& dossier) { return EcrireLignes(fichier, {dossier}); }

}  // namespace Redirection
