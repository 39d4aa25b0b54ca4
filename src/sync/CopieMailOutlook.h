#pragma once
// The message the mail import hands to the mail store for one mail of the
// desktop mail program: a new MIME message made of the mail's fields as the
// import read them, with its attachments.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

namespace CopieMailOutlook {

struct Champs {
  QString sujet;
  QString a, cc, cci;  // address lists as the mail gives them ("A <a@x>, b@y")
  QString nomExpediteur;
  QString adresseExpediteur;
  QDateTime date;
  QString texte;
  QString html;
  // File name and bytes of each attachment, in order.
  QList<std::pair<QString, QByteArray>> piecesJointes;
};

// The To, Cc and Bcc lists of a raw message, decoded.
struct Destinataires {
  QString a, cc, cci;
};
Destinataires LireDestinataires(const QByteArray& brut);

// The raw bytes of the message (CR LF line ends).
QByteArray Construire(const Champs& champs);

}  // namespace CopieMailOutlook
