#pragma once
// Conversion of the old HTML document templates (kinds 1 and 2), whose
// fields are words between hash signs ("#nom#"), into word-processor
// templates (kind 4) with merge fields. The editor's command is
// EditeurModeles::UpgradeModele; these are its parts.

#include <QString>

class DocumentTx;

namespace ConversionModeles {

// A hash-sign field of the old templates: 2 to 31 letters (with é, è, ô),
// digits 1 to 9, commas or apostrophes between two hash signs.
inline const QString MotifJeton = QStringLiteral("#[A-Za-zéè1-9,'ô]{2,31}#");
inline const QString MessageErreur = QStringLiteral("Erreur lors de la conversion...");

// The merge field's name of a token: without its hash signs, "cv" after
// statutjuridique, situation and nbenfants, in small letters.
QString NomChamp(const QString& jeton);

// The name of the backup row: the old name and " (sav)", the old name cut
// so that the whole fits the 50 characters of the column, and never the old
// name itself.
QString NomSauvegarde(const QString& nom);

// TxReplaceOldFields: every token of the document becomes a merge field of
// its name, in the order of the text. A token that cannot be replaced is
// logged under "FormNewModeles.TxReplaceOldFields" and the others go on.
void TxReplaceOldFields(DocumentTx& document);

}  // namespace ConversionModeles
