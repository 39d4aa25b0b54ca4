#pragma once
// What the screens of the mail folder offer other folders through the
// registry: screen names, the boxes they may write and the methods they may
// call.

#include <QString>

namespace NomsMail {

// The call dialog: openers write the contact's name and numbers (one per
// line), the company card calls Ok_Click before it shows another company.
inline const QString FormAppelTel = QStringLiteral("FormAppelTel");
inline const QString AppelNom = QStringLiteral("Nom");
inline const QString AppelNumeros = QStringLiteral("Text1");
constexpr const char* AppelTerminer = "Ok_Click";

// The hidden mail worker: the desktop mail import hands it each message
// (a MessageRecu and the origin "Outlook"), then asks for the filing once.
inline const QString FormRecupMails = QStringLiteral("FormRecupMails");
constexpr const char* RecupAnalyserDonnees = "AnalyserDonnees";
constexpr const char* RecupMAJbaseCourrier = "MAJbaseCourrier";

// The SMS window: openers bring it to the front, then write the contact's
// number into its box NumContact, which reads the contact.
inline const QString FormEnvoiSMS = QStringLiteral("FormEnvoiSMS");
inline const QString SmsNumContact = QStringLiteral("NumContact");

// The chat window: the bottom bar opens it; EcrireLog (text) adds an entry of
// the current user to the conversation.
inline const QString FormTchat = QStringLiteral("FormTchat");
constexpr const char* TchatEcrireLog = "EcrireLog";

}  // namespace NomsMail
