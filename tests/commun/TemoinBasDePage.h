#pragma once
// Stands for the bottom bar: records every text its status line is given.

#include <QStringList>
#include <QWidget>

class TemoinBasDePage : public QWidget {
  Q_OBJECT
 public:
  QStringList infos;
 public Q_SLOTS:
  void AfficherInfo(const QString& texte) { infos << texte; }
};
