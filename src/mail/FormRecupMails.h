#pragma once
// The hidden worker window of mail retrieval.

#include <QWidget>

class FormRecupMails : public QWidget {
  Q_OBJECT

 public:
  explicit FormRecupMails(QWidget* parent = nullptr);

 public Q_SLOTS:
  // Reads the new messages of the user's mailbox.
  void LireMails();
  // Files the stored messages against companies and contacts.
  void MAJbaseCourrier();
};

// Registers the mail windows and the services core uses of this folder.
void EnregistrerFenetresMail();
