#pragma once
// The screens of the sales subsystems: campaigns, financial documents and deals.
// Until they are built they open as empty screens with their captions.

#include <QWidget>

// The deals screen: until it is built, the box of the company shown and the
// stage analysis, which is only noted.
class FormAffaires : public QWidget {
  Q_OBJECT

 public:
  explicit FormAffaires(QWidget* parent = nullptr);

 public Q_SLOTS:
  void InitSuiviAffaire();
};

void EnregistrerFenetresVentes();
