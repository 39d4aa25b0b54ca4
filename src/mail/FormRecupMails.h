#pragma once
// The hidden worker window of mail retrieval.

#include "platform/courrier/MessageRecu.h"

#include <QPointer>
#include <QWidget>

class ReleveurPop3;

class FormRecupMails : public QWidget {
  Q_OBJECT

 public:
  explicit FormRecupMails(QWidget* parent = nullptr);
  ~FormRecupMails() override;

  // Host and port of the current mailbox run (the tunnel rule replaces them).
  QString POP3;
  QString PortPOP;

  // Size of the message being handed to AnalyserDonnees as the mail server
  // announced it; 0 when unknown (desktop mail import).
  qint32 TailleMessage = 0;

 public Q_SLOTS:
  // Reads the new messages of the user's mailbox (ReleveurPop3) and returns
  // once the run has ended, the window's events running meanwhile. A call
  // made while a run is in progress returns at once.
  void LireMails();
  // Files the stored messages against companies and contacts.
  void MAJbaseCourrier();
  // Classifies and stores one received message (StockageMessages); origine
  // "" for the mailbox, "Outlook" for the desktop mail import.
  void AnalyserDonnees(const MessageRecu& message, const QString& origine);

 private:
  QPointer<ReleveurPop3> m_releve;
};

// Registers the mail windows and the services core uses of this folder.
void EnregistrerFenetresMail();
