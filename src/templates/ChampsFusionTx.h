#pragma once
// Merge fields of word-processor templates: a field shows "[" + name + "]",
// holds the variable name as its data, cannot be typed into and can be
// deleted whole. These routines insert, test, find, fill and clean up the
// fields of a document, the merges fill values only through MergeField and
// MergeFieldWithHtml.

#include <QString>

class DocumentTx;

namespace ModelesManager {

// Inserts the field of nom at the caret; with ajouterBlanc one blank
// follows it and the caret lands after the blank.
void InsertFieldTo(DocumentTx& controle, const QString& nom, bool ajouterBlanc);
// Whether a field of the active part has data matching motif (a regular
// expression, case ignored).
bool DocContainsFieldSection(DocumentTx& controle, const QString& motif);
// The first field after debut (0: from the first) whose data is nom, case
// ignored; -1 when none.
int FindField(DocumentTx& controle, int debut, const QString& nom);
// Turns every field of nom of the active part into the plain text valeur.
void TxRemplirChamps(DocumentTx& controle, const QString& nom, const QString& valeur);
// TxRemplirChamps in the main text and in every header and footer; the
// part active before is active again at the end.
void MergeField(DocumentTx& controle, const QString& nom, const QString& valeur);
// End of a merge: unfilled fields go with their text (and their line when
// nothing else is on it), filled ones are unwrapped.
void TxSupprimerLignesVides(DocumentTx& controle);

}  // namespace ModelesManager

namespace ModelBinder {

// Replaces each field of nom with the HTML text, formatted, at the size
// the placeholder had; brouillon is a hidden scratch document.
void MergeFieldWithHtml(DocumentTx& controle, DocumentTx& brouillon, const QString& nom, const QString& html);

}  // namespace ModelBinder
