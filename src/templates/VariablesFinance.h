#pragma once
// The financial-document variables of word-processor templates: one
// variable per column of the chosen row of Finance, the discount
// percentage, the tax total, the line totals before and after tax, the
// reference "company-document" and the company's address block.

#include <QtGlobal>
#include <functional>
#include <memory>

class Base;
class CibleFusion;
class QRegularExpression;

namespace ModelBinder {

using FournisseurBase = std::function<std::shared_ptr<Base>()>;

// numSoc below 1: the company shown on the card; numFinance above 0 names
// the row, otherwise the company's newest. Nothing is set without a row;
// with the template editor open and no row at all for the company, offers
// to create one.
void RemplacerInfosFinance(CibleFusion& document, qint32 numSoc, qint32 numFinance, const FournisseurBase& base);

// The texts that say there is a discount, removed when there is none:
// "Remise exceptionnelle" (also broken over two lines) and a zero
// percentage ("00 %", "0,00 %"), never a percentage such as "100 %".
void RetirerMotsRemise(CibleFusion& document);
// "Remise exceptionnelle", its two words apart by blanks or by a line or
// paragraph break, letter case ignored.
const QRegularExpression& MotsRemise();

}  // namespace ModelBinder
