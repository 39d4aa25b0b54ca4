#pragma once
// The inbox of mail and calls. Only what the rest of the program calls of it
// exists yet.

#include <QWidget>

class FormMessagerie : public QWidget {
  Q_OBJECT

 public:
  explicit FormMessagerie(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Fills the list with the messages of a company; 0: the user's own.
  void ChargerListe(int numSoc);
};
