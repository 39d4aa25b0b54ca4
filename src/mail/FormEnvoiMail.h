#pragma once
// The e-mail composer. Until outgoing mail is built it holds the boxes that
// other screens fill before a new message: sender, recipient, addressee
// name, subject and the company number.

#include <QWidget>

class QLineEdit;

class FormEnvoiMail : public QWidget {
  Q_OBJECT
  // How many times the composer was prepared for a new message.
  Q_PROPERTY(int NbPreparations READ NbPreparations)

 public:
  explicit FormEnvoiMail(QWidget* parent = nullptr);
  int NbPreparations() const { return m_preparations; }

 public Q_SLOTS:
  // Prepares the composer for a new message once its boxes are filled.
  void AfficherRepondre();

 private:
  int m_preparations = 0;
};
