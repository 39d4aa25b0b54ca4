#pragma once
// The splash shown while the program starts; its progress line tells the
// step under way.

#include <QWidget>

class QLabel;

class Accueil : public QWidget {
  Q_OBJECT

 public:
  explicit Accueil(QWidget* parent = nullptr);

  QString Info() const;

 public Q_SLOTS:
  // Writes the progress line and repaints it at once.
  void DefinirInfo(const QString& texte);

 private:
  QLabel* m_info;
};
