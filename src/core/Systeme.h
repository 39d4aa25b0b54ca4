#pragma once
// Text between the program's plain-text world and HTML or mail bodies. Every
// replacement here replaces all occurrences, left to right without overlap,
// exactly and case-sensitively, in the order listed in the .cpp.

#include <QString>

namespace Systeme {

// Plain French text from HTML character references, remnants of
// quoted-printable bodies and accented letters mis-decoded as Windows-1252
// (UTF-8 or DOS code-page bytes). The references of "&" and "<", and any
// reference not listed, stay as they are.
QString DecoderEntites(const QString& texte);

// Plain text with CR LF line breaks from an HTML page or mail body: style
// sheet lines of RTF-like texts dropped, the text before <BODY> cut away,
// paragraph ends, cells and <br> made line breaks, tags removed, blanks
// collapsed, indented lines given a uniform indent of three blanks; then
// DecoderEntites.
QString HtmlVersTexte(const QString& html);

// Every character beyond ASCII as a reference (the common French letters by
// name, the others by number), the apostrophe as &#39;, and a Unicode
// charset declaration made Latin-1. Markup passes unchanged.
QString EncoderEntites(const QString& texte);

// Only the characters allowed in the names of generated documents (letters,
// accented letters, digits, @ ° . _ ' ( ) ] { } - and the blank), with runs
// of blanks reduced.
QString FiltrerCaracteres(const QString& texte);

}  // namespace Systeme
