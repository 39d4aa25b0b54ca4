#pragma once
// The feed shared by all workstations of a database, the file Kestrin.dat
// beside it: "HH:MM II : [recipient > ]text" entries, one a line, or a chat
// history whose entries are joined by "§". The bottom bar and the chat
// window both read it through here.

#include <QString>
#include <QStringList>

namespace FilPartage {

// Full path of the feed file beside the database.
QString Chemin();
// Last-modified date and time of the feed file as text, to the second;
// empty when the file is missing.
QString DateDuFil();

// What an entry says of its sender and recipient. The sender's initials end
// at the first " : " after the blank of position 6, so that initials of one
// or three letters are read too.
struct Entree {
  QString initiales;
  bool adressee = false;
  QString destinataire;
};
Entree Analyser(const QString& ligne);

// Every entry of a physical line or of the whole file: "§" and line breaks
// both separate entries.
QStringList Entrees(const QString& texte);

// An entry without recipient is for everybody; an addressed one for its
// recipient (exact comparison) and for its sender.
bool EstVisiblePour(const QString& ligne, const QString& utilisateur);

}  // namespace FilPartage
