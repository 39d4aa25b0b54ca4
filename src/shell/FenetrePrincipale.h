#pragma once
// The main window of the program.

#include <QMainWindow>

class FenetrePrincipale : public QMainWindow {
  Q_OBJECT

 public:
  explicit FenetrePrincipale(QWidget* parent = nullptr);
};
