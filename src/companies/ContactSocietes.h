#pragma once
// Contacting companies from the list: a campaign over the multi-selection,
// or the composer, the call dialog or the document generator for the
// company on the card.

#include <QList>
#include <QString>

namespace ContactSocietes {

// The company filter of a campaign over the selected numbers.
QString ConditionSelection(const QList<qint64>& numeros);

}  // namespace ContactSocietes
