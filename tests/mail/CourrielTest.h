#pragma once
// Received mails written the way mail servers deliver them, for the tests of
// the message store and the classification.

#include "platform/courrier/MessageRecu.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct CourrielTest {
  QString de = QStringLiteral("Jean Dupont <jean.dupont@client.fr>");
  QString a = QStringLiteral("Marie Martin <marie@brennix.test>");
  QString sujet = QStringLiteral("Devis n°12");
  QDateTime date;  // invalid: no Date header
  QString messageId = QStringLiteral("<1@client.fr>");
  QStringList entetes;  // further header lines
  QString texte = QStringLiteral("Bonjour,\r\nvoici le devis demandé.\r\n");
  QString html;         // with texte: multipart/alternative; alone: HTML only
  bool sansTexte = false;
  bool finsLF = false;  // LF only, as Maildir files are

  QByteArray Octets() const;
  MessageRecu Message() const { return MessageRecu::DepuisOctets(Octets()); }
};

// "=?UTF-8?B?...?=" when the text is not plain ASCII.
QByteArray MotEncode(const QString& texte);
