#pragma once
// The JSON reader: a lenient recursive-descent reading (comments, single
// quotes, unquoted keys and missing commas are accepted) that never fails
// outright: problems become lines of an error text that the caller may read
// after the call, and the reading returns what it has.

#include "core/ValeurJson.h"

#include <QString>

namespace JSON {

// The dictionary or list that the text holds, possibly partial when errors
// were met; the empty value (no object) when the text, after blanks and
// comments, does not begin with "{" or "[". One call at a time: the error
// text is the module's.
ValeurJson AnalyserJson(const QString& texte);

// The error text of the last AnalyserJson call: empty after a clean reading,
// "Invalid JSON" when there was no object, otherwise lines ended by CR LF
// such as "Invalid Boolean at position 2 : tru]".
QString LireErreursJson();

// The value written as JSON text on one line: members in the order they were
// added (which QJsonObject cannot keep), strings escaped as RFC 8259 asks
// (quote, backslash and the control characters; everything else as it is),
// numbers in their plain form with a point, the empty value as null.
QString EcrireJson(const ValeurJson& valeur);

}  // namespace JSON
