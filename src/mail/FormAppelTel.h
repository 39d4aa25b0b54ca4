#pragma once
// The call dialog. Until dialling is built it holds what the screens hand
// it: the contact card's detail text (Text1) and the company name (Nom).

#include <QWidget>

class FormAppelTel : public QWidget {
  Q_OBJECT

 public:
  explicit FormAppelTel(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Ends the running call; the call is recorded once dialling exists.
  void Ok_Click() {}
};
