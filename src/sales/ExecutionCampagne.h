#pragma once
// The run of an e-mailing campaign, without widgets: the body cut from the
// template, the address and the contact of a recipient line, the merge of a
// recipient, the sender, and the outcome written on the recipient's entry
// through the journal writer.

#include <QString>
#include <optional>

class Base;
class QDateTime;

namespace ExecutionCampagne {

// The body of a template: from the first "<BODY>" (else "<body>", else
// "<Body>") to the first "</BODY>" (else "</body>", else "</Body>")
// included; a bare tag only, as designed.
QString Corps(const QString& modele);
// The address of a recipient line: between its last "(" and the next ")",
// trimmed.
QString Adresse(const QString& ligne);
// The contact of a recipient line: the number after its last "["; -1 when
// it has none.
qint64 Contact(const QString& ligne);
// The names of a recipient line: its name part (before the first ",") cut
// at its first blank; a part without a blank keeps the first name given.
std::pair<QString, QString> Noms(const QString& ligne, const QString& prenomPrecedent);

// The body merged for a recipient: the HTML merge with its contact, or,
// without a contact, the hand tokens (values escaped) then the merge
// without contact.
QString Fusionner(const QString& corps, qint64 numContact, const QString& nom, const QString& adresse);

// "Firm<address>": the firm's name without "<", ">" nor line ends, so that
// the address cannot move.
QString Expediteur(const QString& raisonSociale, const QString& adresse);
// The sender address: the box when it holds "@", else the firm's address
// when set, else the user's.
QString AdresseExpediteur(const QString& boite, const QString& emailSociete, const QString& monEmail);

// "\r\nhh:mm:ss : Envoi réussi" or " : Echec d envoi" without the line end.
QString LigneIssue(const QDateTime& instant, bool reussi);

}  // namespace ExecutionCampagne
