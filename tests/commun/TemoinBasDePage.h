#pragma once
// Stands for the bottom bar: records every text its status line is given
// (AfficherInfo) and every line written to its feed (EcrireLog), and counts
// the times it is asked to take back its height (RendreHauteur). It has no
// window on the screen (PlaceFenetre answers a null place).

#include <QRect>
#include <QStringList>
#include <QWidget>

class TemoinBasDePage : public QWidget {
  Q_OBJECT
 public:
  QStringList infos;
  QStringList lignes;
  int hauteursRendues = 0;
 public Q_SLOTS:
  void AfficherInfo(const QString& texte) { infos << texte; }
  void EcrireLog(const QString& texte) { lignes << texte; }
  void RendreHauteur() { ++hauteursRendues; }
  QRect PlaceFenetre() const { return QRect(); }
};
