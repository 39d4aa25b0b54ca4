#pragma once
// The run of an e-mailing campaign, without widgets: the body cut from the
// template, the address and the contact of a recipient line, the merge of a
// recipient, the sender, and the outcome written on the recipient's entry
// through the journal writer.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class Base;
class DocumentTx;
class QDate;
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
// "hh:mm:ss : Envoi en cours": the mark a recipient's entry carries from
// just before its mail's end is handed to the server until its outcome
// replaces it. An entry whose last line is still that mark had its mail
// perhaps delivered: it is never sent again without the user.
QString LigneEnCours(const QDateTime& instant);
bool EstEnCours(const QString& detail);
// The entry's text with the outcome line in place of a mark still there,
// else after its last line.
QString AvecIssue(const QString& detail, const QString& ligneIssue);

// --- Postal letters ---------------------------------------------------------

// A node of the recipient tree as the postal run reads it.
struct NoeudCourrier {
  QString texte;
  bool coche = false;
  bool feuille = true;
};
// A letter goes to a ticked node without children whose text holds "(".
bool EstLettre(const NoeudCourrier& noeud);

// A letter's recipient read from its line: the contact after the first "["
// (-1 without), then the line with " (" read as " - " and cut at " - ":
// the names, Adresse1, Adresse2, CP, Ville and the company (the last two
// without ")"); no sixth part leaves the company unknown.
struct DestinataireCourrier {
  qint64 contact = -1;
  QString prenom;
  QString nom;
  QString adresse1;
  QString adresse2;
  QString cp;
  QString ville;
  std::optional<QString> raisonSociale;
};
DestinataireCourrier LireCourrier(const QString& ligne, const QString& prenomPrecedent);

// The HTML letter of a template: from "<HTML>" (any case) on, two blanks in
// front; the whole text when it has none.
QString TexteLettreHtml(const QString& modele);
// The letter merged for its recipient: the HTML merge with its contact, or,
// without one, the hand tokens (values escaped).
QString FusionnerLettreHtml(const QString& lettre, const DestinataireCourrier& destinataire, const QDate& jour);

inline const QString kSautDePage = QStringLiteral("<p style=\"page-break-before: always;\">");

// The lines of the joined page: each letter in character references, then
// the page break unless the letter comes from the tree's last node. The
// names of the last recipient are left in *prenom / *nom (the first name
// given is kept by a name part without a blank).
QStringList PageCourrier(const QString& modele, const QList<NoeudCourrier>& noeuds, const QDate& jour, QString* prenom,
                         QString* nom);

// The fields a word-processor letter without contact is filled with, in
// order.
QList<std::pair<QString, QString>> VariablesLettre(const DestinataireCourrier& destinataire, const QDate& jour);
// The word-processor letter of a recipient in lettre: the template (RTF)
// merged for its contact, or its fields filled by hand. False when the
// template cannot be read.
bool PreparerLettreTx(const QByteArray& modeleRtf, const DestinataireCourrier& destinataire, const QDate& jour,
                      DocumentTx& lettre);

}  // namespace ExecutionCampagne
