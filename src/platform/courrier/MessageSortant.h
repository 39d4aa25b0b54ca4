#pragma once
// An outgoing message as the sending routine hands it to the mail layer, and
// its MIME form: the message is written to a file (CRLF line ends), which the
// SMTP client then uploads. Attachments are streamed from disk, so a large
// file is never held whole in memory; a message that reads no file can be
// built in memory and uploaded from there.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Courrier {

struct Boite {
  QString nom;      // display name, may be empty
  QString adresse;  // the bare address
};

struct MessageSortant {
  Boite expediteur;
  QList<Boite> a;
  QList<Boite> copies;
  // Blind copies travel in the envelope only: they never become a header.
  QList<Boite> copiesCachees;
  QString sujet;
  QString html;
  // The page as plain text: when given, the message offers both
  // (multipart/alternative, the plain text first).
  QString texte;
  // Full paths of the files to attach, in order.
  QStringList piecesJointes;
  bool hautePriorite = false;
  // Values of the receipt headers (the sender text); empty when not asked.
  QString accuseReception;   // Return-Receipt-To
  QString accuseLecture;     // Disposition-Notification-To
  QDateTime date;
};

enum class EtapeMime {
  Aucune,
  Construction,  // the message could not be built
  Chargement,    // a file could not be read or the result not written
};

struct ResultatMime {
  bool ok = false;
  EtapeMime etape = EtapeMime::Aucune;
  QString erreur;
};

// Builds the MIME message and writes it to fichier. Refuses header values
// holding CR or LF, and a missing or unreadable attachment (the message does
// not leave without a file the user asked for).
ResultatMime ConstruireMime(const MessageSortant& message, const QString& fichier);
// The same in a worker thread; the program's events run until it is done.
ResultatMime ConstruireMimeEnArrierePlan(const MessageSortant& message, const QString& fichier);
// The same bytes built in memory, for a message that reads no file (see
// SansFichiers): nothing large is then held, and no file is made.
ResultatMime ConstruireMimeEnMemoire(const MessageSortant& message, QByteArray& octets);
// True when the message has no attachment and its page no local picture:
// building it reads no file.
bool SansFichiers(const MessageSortant& message);

// The addresses of a list text as the MIME parser reads it ("a@x, B <b@y>");
// empty when no mailbox can be read.
QList<Boite> AnalyserListe(const QString& texte);

// Every address the envelope carries: To, then Cc, then Bcc.
QStringList DestinatairesEnveloppe(const MessageSortant& message);

}  // namespace Courrier
