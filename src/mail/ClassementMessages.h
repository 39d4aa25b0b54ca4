#pragma once
// The verdicts that give a received mail its type when it is stored:
// '' ordinary mail, 'A/R' receipt, delivery failure or absence notice,
// 'NEWS' newsletter, 'SPAM', 'VIRUS'. Pure decisions over the fields of one
// message, apart from the known-sender look-ups in Contacts and Societes.
// Texts are searched as plain substrings; line splitting is on CR LF, which
// MessageRecu guarantees for every text it gives.

#include "platform/courrier/MessageRecu.h"

#include <QString>
#include <QStringView>

// 'A/R' for a delivery failure recognised from its subject.
QString EstRetourNonDistribue(const MessageRecu& message);
// 'NEWS', '' or, when only unsubscribe phrases were seen, EstSpam's verdict.
QString EstNewsletter(const MessageRecu& message);
// 'SPAM' or 'VIRUS' from the provider's filter headers, 'SPAM' from the
// subject, else the verdict of ClasserMessage on the whole MIME text.
QString EstSpam(const MessageRecu& message);
// The first verdict of the three above, each rule's look-ups (known sender,
// spam) worked out once for the message.
QString VerdictDesFiltres(const MessageRecu& message);
// Keyword classifier of the whole message as MIME text.
QString ClasserMessage(QStringView texteMime);
// The same verdict for ClasserMessage(message.TexteMime()), read from the
// raw bytes: the MIME text is made only as far as the decoding needs it.
QString ClasserMessage(const MessageRecu& message);

// Spam score and threshold of a header text already processed by EstSpam
// (upper case, "=" turned into ":", blanks removed); 0 when none.
double LireScoreSpam(const QString& entetes);
double LireSeuilSpam(const QString& entetes);
// A number written with "." or "," as decimal separator: filter headers
// always write ".", French users ",".
bool EstNombre(const QString& valeur);
