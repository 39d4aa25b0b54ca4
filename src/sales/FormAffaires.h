#pragma once

#include <QWidget>
#include <memory>

class Rafraichissement;

// The deals screen: until it is built, the box of the company shown and the
// stage analysis, which is only noted.
class FormAffaires : public QWidget {
  Q_OBJECT

 public:
  explicit FormAffaires(QWidget* parent = nullptr);
  ~FormAffaires() override;

 public Q_SLOTS:
  void InitSuiviAffaire();

 private:
  // The journal of the company shown changed: its follow-up once per command.
  std::unique_ptr<Rafraichissement> m_rafraichissement;
};
