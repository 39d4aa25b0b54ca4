#pragma once
// The notice shown when Telvane's window is hidden: where the server can be
// found again. Its "Ok" completes the hiding.

#include <QWidget>

namespace remote {

class BoutonDNL;

class FormReduire : public QWidget {
  Q_OBJECT

 public:
  explicit FormReduire(QWidget* parent = nullptr);
  BoutonDNL* BoutonOk() const { return m_ok; }

 Q_SIGNALS:
  void Ok();

 private:
  BoutonDNL* m_ok;
};

}  // namespace remote
