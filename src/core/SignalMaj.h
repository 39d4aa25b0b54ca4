#pragma once
// The change signal maj.txt beside the database: one line
// "company;event;date" that another program (the remote-access server, the
// background round of a workstation) writes after it changed the journal or
// a company, and that the interactive program's timer reads and deletes.

#include <QDate>
#include <QString>

namespace SignalMaj {

struct Champs {
  // The company (-1 when the writer does not know it; 0 several).
  int societe = -1;
  // The event (-1 when unknown).
  int evenement = -1;
  // The event's day (invalid when unknown or not a date).
  QDate jour;
};

// The three fields, each read as the signal's readers always did: the
// leading number of the first two (0 for a text that is not one), the day
// of the third ("dd/mm/yyyy", with or without its time, or the database's
// "yyyy-mm-dd").
Champs Lire(const QString& texte);

// Writes the signal in the folder (replaced whole, never half-written).
bool Ecrire(const QString& dossier, qint64 societe, qint64 evenement, const QString& date);

}  // namespace SignalMaj
