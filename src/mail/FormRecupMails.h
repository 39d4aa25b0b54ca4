#pragma once
// The hidden worker window of mail retrieval.

#include "platform/courrier/MessageRecu.h"

#include <QWidget>

class FormRecupMails : public QWidget {
  Q_OBJECT

 public:
  explicit FormRecupMails(QWidget* parent = nullptr);

  // Size of the message being handed to AnalyserDonnees as the mail server
  // announced it; 0 when unknown (desktop mail import).
  qint32 TailleMessage = 0;

 public Q_SLOTS:
  // Reads the new messages of the user's mailbox.
  void LireMails();
  // Files the stored messages against companies and contacts.
  void MAJbaseCourrier();
  // Classifies and stores one received message (StockageMessages); origine
  // "" for the mailbox, "Outlook" for the desktop mail import.
  void AnalyserDonnees(const MessageRecu& message, const QString& origine);
};

// Registers the mail windows and the services core uses of this folder.
void EnregistrerFenetresMail();
