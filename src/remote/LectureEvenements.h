#pragma once
// Telvane's reading of event texts for the phone pages: the type label, the
// line shown in a list, and the company a new event's text names. Rules of
// its own, not the main program's.

#include <QString>

namespace remote {

// The firm whose name in a text makes a telephone contact.
inline const QString kSocieteAccueil = QStringLiteral("ACCUEIL STANDARD");

// The type label: an explicit one between parentheses ("(Mailing)"), else
// the last keyword rule that matches the first 200 characters (up to " POUR "
// when it does not open the text), "Divers" by default.
QString TypeEvenement(const QString& texte);

// The text shortened for a list line: the head before a comma, the tail
// after "[", the head before ":" (each within the first 99 characters), line
// breaks as blanks, what follows "(" of an "(OTL" mark and every "_" left
// out. Nothing is trimmed.
QString ResumerDetail(const QString& texte);

// The company the first six words of the text name (after "SOCIETE", a
// civility, a first name, or an introducing word such as CHEZ or RDV), its
// Num or -1; fills FormRemote::ListeSocPossibles with the candidate names,
// each followed by ";", ordered by name. Every word is a bound parameter.
qint64 TrouverSocietesPossibles(const QString& texte);

}  // namespace remote
