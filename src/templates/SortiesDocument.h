#pragma once
// What the user does with a generated document: file it in the company's
// attachment folder as PDF or HTML, save it as DOCX and open it in the word
// processor, send it as a PDF through the e-mail composer, preview and print
// it. Plain procedures over the document and the generation state; the
// generation screen runs them from its commands.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class DialogueImprimante;
class DocumentTx;

// What the operations read of the generation screen.
struct DocumentGenere {
  DocumentTx* document = nullptr;  // MyTX
  QVariant numSoc;
  QVariant numContact;
  QString nomModeleChoisi;
  QString nomFichier;     // the text of txtNomFichier
  QString contenuHtml;    // ContenuFusionne, for the HTML filing
  QString titreApercu;    // the current text of the template list
};

namespace SortiesDocument {

inline const QString QuestionRemplacement =
    QStringLiteral("Un fichier portant le même nom existe déjà.\r\nSouhaitez-vous le remplacer?");
inline const QString ProblemeDossierTemporaire = QStringLiteral("Problème de gestion du dossier temporaire");
inline const QString EchecPdfMail =
    QStringLiteral("Le document n'a pas pu être converti en PDF : il n'a pas été joint à un message.");
inline const QString EchecHtml = QStringLiteral("Le document n'a pas pu être enregistré au format HTML.");

// The company number when it is a number above 0; nothing for 0, a negative
// number, an empty or non-numeric value.
std::optional<qint32> Societe(const QVariant& numSoc);

// The name box trimmed, else the chosen template's name, "_" and the date as
// yyyymmdd; the characters a file name cannot hold (path separators,
// : * ? " < > | and control characters) are dropped, so that the file stays
// in the company folder.
QString NomDeBase(const QString& nomFichier, const QString& nomModeleChoisi, const QDate& jour);
// The staged mail attachment's name: the name box's allowed characters
// (FiltrerCaracteres) and ".pdf".
QString NomPieceAEnvoyer(const QString& nomFichier);

// The company folder (created when missing) and the filed path with that
// extension; nothing when no company is chosen or the folder cannot be made.
std::optional<QString> FichierClasse(const DocumentGenere& document, const QString& extension);

// "Associer en PJ" of a word-processor document: the PDF filed, then opened
// by the desktop unless sansAffichage.
void ImgSavePdf(const DocumentGenere& document, bool sansAffichage = false);
// "Associer en PJ" of an HTML document: the merged HTML filed in UTF-8.
void SaveAsHtml(const DocumentGenere& document);
// The DOCX filed, then opened in the word processor.
void OuvrirDansWord(const DocumentGenere& document);
// The document staged as PDF and handed to the e-mail composer with the
// company and the contact.
void envoyerparemail(const DocumentGenere& document);
// The print preview window on the document.
void AfficherApercu(const DocumentGenere& document);
// The printer dialog, then the pages it gives; nomDocument names the job.
// True when the document went to the printer.
bool ImprimerDocument(DocumentTx& controle, DialogueImprimante& dialogue, const QString& nomDocument);

}  // namespace SortiesDocument
