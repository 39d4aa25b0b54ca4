#pragma once
// The rules of the e-mail composer that need no window: its size, the sender
// texts, the attachment folder and the files that come into it, the checks
// before a send, and what a sent mail leaves behind (its event in the
// company's journal, the attachments filed in a company folder).

#include <QString>
#include <QStringList>

class Base;

namespace MailSaisi {

// The design value of the composer's company and contact boxes: none.
inline const QString Aucun = QStringLiteral("-1");

// The composer's height: the main window's less 2000 twips, at most 13000.
int HauteurComposeur(int hauteurPrincipaleTwips);

// The sender as load writes it: the user's name as stored, then "<", the
// address and ">", without a blank before "<".
QString EmetteurInitial(const QString& utilisateur, const QString& email);
// The sender of a prepared mail: the name as a matching key in proper-name
// casing ("jean-marc dupré" gives "Jean Marc Dupre").
QString EmetteurPrepare(const QString& utilisateur, const QString& email);

// The files of a folder by name, as the attachment list shows them.
QStringList Fichiers(const QString& dossier);
// Deletes every file of the folder, making the folder when it is missing;
// false when a file stays or the folder cannot be made.
bool ViderDossier(const QString& dossier);

// Copies each file into the folder under its own name, replacing a file of
// that name (two attachments cannot share a name); a file that cannot be
// copied is skipped. The number of files copied.
int AjouterFichiers(const QStringList& chemins, const QString& dossier);
// Moves every staged file into the attachment folder, each name tried once
// (a file of that name already there is replaced); a file that cannot be
// moved stays where it is. The number of files moved.
int RecevoirPreparation(const QString& preparation, const QString& dossier);


// The To field holds an "@" and a ".".
bool DestinataireValide(const QString& destinataire);
// The editor's HTML made ready to send: the spell check's marks removed, the
// typographic apostrophe after an "l" made a plain one.
QString PreparerHtml(QString html);
// The full paths of the attachments joined by ";".
QString ListePiecesJointes(const QString& dossier, const QStringList& noms);

// What a mail sent from the composer is made of, as its fields hold it.
struct Mail {
  QString destinataire;
  QString copie;
  QString copieI;
  QString sujet;
  QString texte;  // the body as plain text
  QStringList piecesJointes;  // file names
};
// The event's detail: "Envoi E-mail à …", the subject, the Cc, Bcc and
// attachment lines when there are some, 39 underscores, the plain text;
// lines separated by CR LF, apostrophes made blanks.
QString TexteDetail(const Mail& mail);

// The company whose journal gets the mail: the mail's own; with none ("-1")
// the company on screen; with none on screen either, 0, the user's own
// journal (an event of company -1 would belong to no journal).
qint64 SocieteDuJournal(const QString& numSoc, const QString& numSocEcran);
// Writes the done history event of the mail, now, by the current user.
bool EcrireEvenement(Base& base, qint64 numSoc, const QString& detail);
// Copies the attachments into the company folder of the company on screen,
// making it when missing; nothing without a company on screen. The number
// of files copied.
int ClasserPiecesJointes(const QString& dossier, const QStringList& noms, const QString& numSocEcran);

}  // namespace MailSaisi
