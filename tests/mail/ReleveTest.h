#pragma once
// A workstation that reads a mailbox: a new database with its raw-mail
// folder, an install folder of its own, the account of the tests' POP3 user
// on a host and port, short time limits, and a run of ReleveurPop3 driven
// to its end with the status texts it showed.

#include "BaseTest.h"
#include "mail/FichiersPop3.h"

#include <QString>
#include <QStringList>

class ReleveTest : public BaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Compte(const QString& hote, int port, bool tls = false);
  void Compte(const QString& hote, const QString& port, bool tls = false);
  // One run to its end; the status texts in order.
  QStringList Relever();
  QString Cle() const;
  QString FichierUidl() const { return FichiersPop3::FichierUidl(Cle()); }
  QString FichierLog() const { return FichiersPop3::FichierLog(Cle()); }
  QByteArray Lire(const QString& fichier) const;
  // The whole text of the BXLog folder (debug and error logs).
  QString Journaux() const;
  int NombreMessages() { return int(Lignes(QStringLiteral("SELECT Num FROM Messages")).size()); }

  QString pop3;
  QString portPop;
  qint32 tailleMessage = 0;
};

// The UIDL file's content for those identifiers, newest first.
QByteArray ContenuUidl(const QStringList& identifiantsRecentsDabord);
