#pragma once
// Import of every card of a vCard file into a contact, its company (found
// by name or created in the category "DRAG AND DROP VCARD") and one history
// event; a card without a name gives its company alone.

#include <QString>

class Base;

namespace Reprise {
// What the import of a file did: each card's company, its event and its
// contact are written all or nothing, in a transaction of their own.
// numSoc is the company the companies screen is to show: the last one
// written, 0 when none was. reussi is false when the file cannot be read, or
// when the database refused a card and none was imported.
struct IssueVCard {
  bool reussi = true;
  bool ecrit = false;
  qint64 numSoc = 0;
  bool lu = false;  // the file was there and read
  int cartes = 0, importees = 0;
  // One line per card not imported: its name (or its number) and why.
  QStringList refus;
};
IssueVCard ImporterVCard(Base& base, const QString& chemin, const QString& utilisateur);

// The end message: how many cards were imported and which were not; empty
// when the file held one card and it was imported.
QString MessageFinVCard(const IssueVCard& issue);
}  // namespace Reprise

// The import on the shared database, the end message when a card was not
// imported or the file held several, then the companies screen shows the
// company. False when the file could not be read or the database reached
// (the caller tells the user); a missing file is no failure.
bool ImporterVCard(const QString& chemin);
