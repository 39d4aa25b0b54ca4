#pragma once
// The one entry of received mail into the database: every message fetched
// from the mailbox or imported from the desktop mail program is classified,
// traced and stored once in Messages, with its raw copy in PJ/Emails.

#include "mail/ReglagesStockage.h"
#include "platform/courrier/MessageRecu.h"

#include <QString>
#include <optional>
#include <vector>

// The subject as stored: "Sans objet" when empty; else without "[", "]" and
// "%", "_" made "-", "*" made a blank, cut to 100 characters.
QString NettoyerSujet(const QString& sujet);

// The first verdict of: delivery failure, newsletter, spam, "@" in the
// cleaned subject, "SPAM" from the second character of the subject as
// written in the mail. '' when none.
QString TypeMessage(const MessageRecu& message, const QString& sujetNettoye);

// Whose mailbox the messages are stored for: the mail account's login, else
// the user's address, else the firm's.
QString ProprietaireBoite();
QString ProprietaireBoite(const ReglagesStockage& reglages);

// Stores one message; origine "" stands for "POP3". tailleMessage is the
// size the server announced, 0 when unknown (the plain text's length is
// stored then). Nothing is stored for a message without date or header,
// dated more than 35 days back or 2 days ahead, from an invalid address, or
// already stored; the raw copy is written only once its row is saved.
// False only when the database could not take the message (busy, refused):
// the mailbox reader then reads it again on its next run.
bool AnalyserDonnees(const MessageRecu& message, const QString& origine, qint32 tailleMessage);

// A message that PreparerMessage classified and traced, with its row of
// Messages as it will be written.
struct MessageAStocker {
  MessageRecu message;
  QString dateHeure, nom, adresse, destinataire, cle, sujet, type, contenu, origine, uidl;
  qint64 taille = 0;
};

// The first half of AnalyserDonnees: the checks, the classing and the trace
// step; nothing for a message that is not to be stored. With etape, the
// trace step is given there (empty when the message had none) for the
// caller to write in its order, instead of being written here.
std::optional<MessageAStocker> PreparerMessage(const MessageRecu& message, const QString& origine,
                                              qint32 tailleMessage, QString* etape = nullptr);

// The second half, for several messages at once: in one write transaction
// taken and ended here, each message's duplicate test and insert; then,
// once the rows are saved, their raw copies. A message already stored, or
// stored earlier in the list, is skipped. False when the database could not
// take them: then none is stored.
bool EnregistrerMessages(const std::vector<MessageAStocker>& messages);
