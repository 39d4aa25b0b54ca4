#pragma once
// Procedures shared by every screen that holds a word-processor document:
// the stream format of a file name, saving a document to a file, and two
// small helpers.

#include <QString>

class DocumentTx;

namespace TxMod {

// The stream format for a file name, by its end only (case ignored): 1
// ".TXT"; 3 ".TXW", ".TXM", ".TX", "QRVTX"; 5 ".RTF"; 9 ".DOC"; 4 ".HTM",
// "HTML"; 13 "DOCX"; 12 ".PDF"; 0 anything else.
int getformatfromextension(const QString& nom);

// Saves the whole document to fichier in format; false when the document
// could not be written (a missing folder, a format that cannot be written).
// Nothing is shown or logged: the caller reports.
bool TxEnregistrer(DocumentTx& controle, const QString& fichier, int format);

// n when n >= 0, else 0.
int RendrePositif(int n);

// Path of a shell special folder (5: the user's documents), or empty.
QString GetSpecialFolder(int numero);

}  // namespace TxMod

// Replaces every occurrence of cherche (case ignored) by remplace in the
// active part of the document.
void RemplacerDansRichText(DocumentTx& controle, const QString& cherche, const QString& remplace);
