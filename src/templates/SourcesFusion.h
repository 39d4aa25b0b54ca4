#pragma once
// What both merges read the same way: a column value as text, which boxes of
// the financial-document editor hold amounts, the amount pattern, and the
// offer to create a financial document.

#include <QString>
#include <QVariant>
#include <optional>

namespace SourcesFusion {

// A column value as the former engine turned it into text; nullopt for a
// null column.
std::optional<QString> TexteValeur(const QVariant& valeur);

// Whether a box of the financial-document editor shows an amount (names
// compared with their case).
bool EstMontantEditeur(const QString& nom);

// An amount in the main window's pattern (FormatMontant), the general number
// form while it is empty; prefixe goes before a non-empty pattern.
QString Montant(double valeur, const QString& prefixe = QString());

// Whether a template of that name (any case) is an invoice-side one, whose
// merges prefer the invoices among the financial documents.
bool ModeleFacture(const QString& nomModele);
// The SQL condition on TypeDocument of that side.
QString ConditionTypeDocument(bool facture);

// Opens the financial-document editor with the company name in its company
// box and waits, the other windows running, until the user closes it. False
// when the editor cannot be opened.
bool OuvrirEditeurFinanceEtAttendre(const QString& nomSociete);

}  // namespace SourcesFusion
