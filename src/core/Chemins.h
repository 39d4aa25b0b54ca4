#pragma once
// Folders of the attachment tree under the database folder whose spelling
// the program must agree on. The design writes the raw-mail folder both
// "PJ\EMails" and "PJ\Emails" (one folder on a case-blind file system): it
// is "PJ/Emails" everywhere here, the spelling the start-up creates.

#include <QString>

namespace Chemins {

// <database folder>/PJ/Emails, without a final separator.
QString DossierEmails();
// The raw copy of a stored message: DossierEmails() + "/EMail<num>.eml".
QString FichierEmail(qint64 num);

// A company's attachment folder: <database folder>/PJ/S<num>.
QString DossierSociete(qint64 num);

// The program's own temporary folder, <temporary folder>/brennix-<login>,
// made for this user alone (rwx------). The system's temporary folder is
// shared by every user of the machine: another one could put a link in place
// of a file of a known name, or read it. Empty, and the refusal logged, when
// that name is a link, not a folder, or belongs to another user: nothing is
// written then. Every temporary file of a fixed name lives there.
QString DossierTemporairePrive();
// Its path, for messages: neither made nor checked.
QString NomDossierTemporairePrive();
// A file or folder of that name in the private temporary folder; empty when
// the folder is refused (opening an empty name fails: nothing is written).
QString FichierTemporaire(const QString& nom);

// Under the private temporary folder: where screens stage the documents they
// hand to the e-mail composer (PjToSend), and the composer's attachments
// (PjMail).
QString DossierPiecesAEnvoyer();
QString DossierPiecesMail();

}  // namespace Chemins
