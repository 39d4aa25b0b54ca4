#pragma once
// The message the mail import hands to the mail store for one mail of the
// desktop mail program: a new MIME message made of the mail's fields as the
// import read them, with its attachments.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace CopieMailOutlook {

struct PieceJointe {
  QString nom;
  QByteArray octets;
  QString type;  // "application/pdf"; empty: application/octet-stream
};

struct Champs {
  QString messageId;  // kept from the mail, without its "<>"; empty: a new one
  QString sujet;
  QString a, cc, cci;  // address lists as the mail gives them ("A <a@x>, b@y")
  QString nomExpediteur;
  QString adresseExpediteur;
  QDateTime date;
  QString texte;
  QString html;
  // Each attachment, in order.
  QList<PieceJointe> piecesJointes;
};

// The To, Cc and Bcc lists of a raw message, decoded, its Message-ID and
// the MIME type of its attachments by their file names.
struct Destinataires {
  QString a, cc, cci;
  QString messageId;
  QHash<QString, QString> typesPieces;
};
Destinataires LireDestinataires(const QByteArray& brut);

// The raw bytes of the message (CR LF line ends).
QByteArray Construire(const Champs& champs);

}  // namespace CopieMailOutlook
