#pragma once
// Stands for the main window in tests: a size, and the height of the band
// across its top that the screens filling the window leave free.

#include <QWidget>

class TemoinPrincipale : public QWidget {
  Q_OBJECT

 public:
  explicit TemoinPrincipale(int hauteurBandeau) : m_hauteurBandeau(hauteurBandeau) {}

 public Q_SLOTS:
  int HauteurBandeau() const { return m_hauteurBandeau; }

 private:
  int m_hauteurBandeau;
};
