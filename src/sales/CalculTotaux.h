#pragma once
// The computation of the lines, the discount and the totals of a financial
// document, run every second while its editor is open: it fills the
// defaults of a new document, derives each line's amounts, the discount
// percentage and amount from each other, and writes the totals.
//
// Arithmetic is exact on decimals (MontantExact). Amounts are read rounded to
// the decimals setting (halves to even); quantities, VAT rates and discount
// percentages are read as typed, so that 5,5 % stays 5,5 % with no decimals.
// Totals are rounded halves to even, the total with tax like the total
// without it, so that a document without VAT never shows 0,01 of VAT.

#include "sales/EtatFinance.h"

#include <QDate>
#include <QString>

struct ReglagesCalcul {
  // Decimals of amounts (Principale::FinDeci).
  int decimales = 2;
  // Default VAT rate, as the setting holds it ("20", "5,5").
  QString tauxTva = QStringLiteral("20");
  QString utilisateur;
  QDate aujourdhui;

  // "0." followed by one "0" per decimal.
  QString FormatMontant() const { return QStringLiteral("0.") + QString(qMax(decimales, 0), u'0'); }
  // The line pattern of amounts: "# ##" and the amount format.
  QString MotifLigne() const { return QStringLiteral("# ##") + FormatMontant(); }
};

// One run over the fields. Nothing happens while both the type and the first
// article are empty.
void CalculTotaux(EtatFinance& etat, const ReglagesCalcul& reglages);
