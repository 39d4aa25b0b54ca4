#pragma once
// The error logs a test's workstation wrote, as one text.

#include <QDir>
#include <QFile>
#include <QString>

inline QString JournalErreurs(const QString& racine) {
  QString texte;
  for (const QFileInfo& f : QDir(racine + QStringLiteral("/temp/BXLog")).entryInfoList(QDir::Files)) {
    QFile fichier(f.filePath());
    if (fichier.open(QIODevice::ReadOnly)) texte += QString::fromUtf8(fichier.readAll());
  }
  return texte;
}
