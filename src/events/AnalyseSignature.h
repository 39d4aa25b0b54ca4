#pragma once
// The sender's details read from the signature of an e-mail body.

#include <QString>

// Twelve fields joined by ";" (none at the end), read by index from 0:
// surname, first name, job title, company (normalised, or "Particulier " and
// the surname), street address, postcode, town, telephone, fax, mobile,
// e-mail (lower case), web site. Telephone and mobile are in their stored
// form. A field found with a ";" in it loses the ";", so the fields never
// shift. Never fails: what cannot be found stays empty.
QString AnalyserSignature(const QString& texte);
