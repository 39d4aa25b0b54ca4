#pragma once
// The files that say which database a workstation works on: the redirection
// file of the product data folder (one line, the database folder) and the
// history of the database files used. Both are written in UTF-8, so that a
// folder named with any letters ("Łódź") comes back as it was written; the
// files of earlier versions, in Windows-1252, are still read.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Redirection {

// The text of such a file: UTF-8 (its BOM dropped) when its bytes are valid
// UTF-8, else Windows-1252.
QString Decoder(const QByteArray& octets);
// Its lines, ended by CR LF, LF or a lone CR; empty lines left out. A
// missing or unreadable file has none.
QStringList LireLignes(const QString& fichier);
// Replaces the file whole with the lines, each ended by CR LF, in UTF-8.
bool EcrireLignes(const QString& fichier, const QStringList& lignes);

// The folder the redirection file names (its first line, even empty), empty
// when the file is missing or its first line is.
QString Lire(const QString& fichier);
bool Ecrire(const QString& fichier, const QString& dossier);

}  // namespace Redirection
