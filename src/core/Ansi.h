#pragma once
// Windows-1252, the code page of the program's text files, which stay
// exchangeable between the workstations that share a database folder.

#include <QByteArray>
#include <QString>

namespace Ansi {

QString Decoder(const QByteArray& octets);
// Characters outside the code page become "?".
QByteArray Encoder(const QString& texte);

}  // namespace Ansi
