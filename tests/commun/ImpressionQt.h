/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup and calls them when it
 * prints a value; a test source must include them before its assertions.
 */
#pragma once
// Readable Qt values in the messages of failed tests.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& texte, std::ostream* flux) { *flux << '"' << texte.toStdString() << '"'; }

// A list of a and b prints as {"a", "b"}, which keeps empty items visible.
inline void PrintTo(const QStringList& liste, std::ostream* flux) {
  *flux << '{';
  for (qsizetype i = 0; i < liste.size(); ++i) {
    if (i) *flux << ", ";
    PrintTo(liste.at(i), flux);
  }
  *flux << '}';
}

inline void PrintTo(const QVariant& valeur, std::ostream* flux) {
  *flux << "QVariant(" << valeur.typeName() << ", " << valeur.toString().toStdString() << ')';
}
