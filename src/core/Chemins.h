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

// Under the temporary folder: where screens stage the documents they hand to
// the e-mail composer (PjToSend), and the composer's attachments (PjMail).
QString DossierPiecesAEnvoyer();
QString DossierPiecesMail();

}  // namespace Chemins
