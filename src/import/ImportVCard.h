#pragma once
// Import of the first card of a vCard file into a contact, its company
// (found by name or created in the category "DRAG AND DROP VCARD") and one
// history event.

#include <QString>

class Base;

namespace Reprise {
// The company number the companies screen is to show (0 when the card was
// not imported because its address is known), or nothing on failure;
// writes the company, its event and the contact all or nothing.
struct IssueVCard {
  bool reussi = true;
  bool ecrit = false;
  qint64 numSoc = 0;
};
IssueVCard ImporterVCard(Base& base, const QString& chemin, const QString& utilisateur);
}  // namespace Reprise

// The import on the shared database, then the companies screen shows the
// company. False when the card could not be written (the caller tells the
// user); a missing file or a card without a name is no failure.
bool ImporterVCard(const QString& chemin);
