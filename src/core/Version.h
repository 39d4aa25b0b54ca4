#pragma once
// The program's own version record, shown by the splash and compared with
// the version the maker's site announces.

#include <QString>

namespace Version {

constexpr int Majeur = 3;
constexpr int Mineur = 3;
constexpr int Revision = 0;

// "3.3.0"
inline QString Texte() { return QStringLiteral("%1.%2.%3").arg(Majeur).arg(Mineur).arg(Revision); }

}  // namespace Version
