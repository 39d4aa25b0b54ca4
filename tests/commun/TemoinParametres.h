#pragma once
// Stands for the settings dialog in tests: records the pages it is asked to
// show.

#include <QList>
#include <QStringList>
#include <QWidget>

class TemoinParametres : public QWidget {
  Q_OBJECT

 public:
  static inline QList<int> pages;
  static inline QStringList focus;

 public Q_SLOTS:
  void AfficherParam(int page) { pages << page; }
  void DonnerFocus(const QString& boite) { focus << boite; }
};
