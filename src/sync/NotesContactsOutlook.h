#pragma once
// What the contact import reads in the notes of an Outlook contact: its
// dated diary, turned into history events of the company, and the e-mail
// addresses of further people, each turned into a contact of the company.

#include <QString>

class Base;

namespace NotesOutlook {

// One event per line that begins with a date (its time read in the rest of
// the line), the undated lines that follow as its continuation; what comes
// before the first dated line is an event of 01/01/1970, so that even empty
// notes give one. Written as "Reprise" through the journal writer.
void ImporterHistoriqueNotes(Base& base, const QString& notes, qint64 numSoc);

// Notes longer than 100 characters: one contact per address written in them,
// named from its local part; an address equal to dernierEmail (the contact
// made last in the run) is not added again. dernierEmail becomes the last
// address added.
void ExtraireContactsNotes(Base& base, const QString& notes, qint64 numSoc, QString& dernierEmail);

// The name of a person from the local part of an address: "jean.dupont"
// gives "Jean Dupont", "jdupont" "J. Dupont", "bruno" "Bruno".
QString NomDepuisAdresse(const QString& local);

// The addresses of a text and their local parts, in order, as the contacts
// of the notes are made from them.
struct AdresseTrouvee {
  QString adresse;
  QString local;
};
QList<AdresseTrouvee> AdressesDuTexte(const QString& texte);

}  // namespace NotesOutlook
