#pragma once
// Raw bytes of files, for the tests that check what the program wrote or
// give it a file of exact content.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray LireOctets(const QString& chemin) {
  QFile fichier(chemin);
  return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

inline void EcrireOctets(const QString& chemin, const QByteArray& octets) {
  QFile fichier(chemin);
  if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) fichier.write(octets);
}
