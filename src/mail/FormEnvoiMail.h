#pragma once
// The e-mail composer. Until outgoing mail is built it holds the boxes that
// other screens fill before a new message: sender, recipient, addressee
// name, subject, the company and contact numbers, and the attachments that
// other screens stage for it (pjToSend).

#include <QWidget>

class QLineEdit;
class QListWidget;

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
  // Moves the files staged in <TEMP>/PjToSend into the message's attachment
  // folder <TEMP>/PjMail and lists them in File1.
  void pjToSend();

 private:
  int m_preparations = 0;
  QListWidget* m_pieces;
};
