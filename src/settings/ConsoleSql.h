#pragma once
// The maintenance console of the settings dialog: one SQL statement typed by
// an administrator, run on the database file through a connection of its
// own. The connection is read-write but defensive: no attached file, no
// extension, no schema surgery, and of the pragmas only table_info,
// index_list and integrity_check. VACUUM is refused (compaction has its own
// window). Every statement run is written to the journal of the database
// folder with the user and the text.

#include <QString>

namespace ConsoleSql {

inline const QString kInvite = QStringLiteral("Requète");
inline const QString kNonAutorisee = QStringLiteral("Requête non autorisée");

struct Resultat {
  bool execute = false;
  // Empty when the statement ran; otherwise the refusal or SQLite's message.
  QString message;
};

// Runs the text as one statement on the file; its rows are not kept.
Resultat Executer(const QString& fichier, const QString& texte);

// The double click on the dialog's title: nothing without the
// administration right; otherwise asks the text, runs it on the shared
// database and shows what went wrong (a success shows nothing).
void Ouvrir();

}  // namespace ConsoleSql
