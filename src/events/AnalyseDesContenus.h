#pragma once
// Reading of French free text: the company a text names. Until the reading
// rules are built, a text names no company.

#include <QString>

// Number of the company named in the text, 0 when none.
int TrouverSocieteDansTexte(const QString& texte);
