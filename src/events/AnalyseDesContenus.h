#pragma once
// Reading of French free text: the type of an event from its text and the
// company a text names. Until the reading rules are built, every text is of
// the type "Divers" and names no company.

#include <QString>

// The event-type label of the text, through the translation table.
QString TypeEvenement(const QString& texte);

// Number of the company named in the text, 0 when none.
int TrouverSocieteDansTexte(const QString& texte);
