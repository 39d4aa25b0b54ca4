#pragma once
// The splash shown while the program starts; its progress line tells the
// step under way. The background instance never shows it.

#include <QWidget>

class QLabel;

class Accueil : public QWidget {
  Q_OBJECT

 public:
  explicit Accueil(QWidget* parent = nullptr);

  QString Info() const;
  void setVisible(bool visible) override;

 public Q_SLOTS:
  // Writes the progress line and repaints it at once.
  void DefinirInfo(const QString& texte);

 private:
  QLabel* m_info;
};
