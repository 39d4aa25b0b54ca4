#pragma once
// The maintenance console of the settings dialog: one SQL statement typed by
// an administrator, run on the database file by the runner of users' SQL
// (RequeteUtilisateur::ExecuterConsole): a read-write connection of its own,
// defensive (no attached file, no extension, no schema surgery, of the
// pragmas only table_info, index_list and integrity_check, no VACUUM, which
// compaction does in its own window), stepped on a thread of its own so
// that it can be interrupted. Every refusal and failure is said in French;
// only a statement that ran to its end is written to the journal of the
// database folder, with the user and the text.

#include <QString>

namespace ConsoleSql {

inline const QString kInvite = QStringLiteral("Requète");
inline const QString kNonAutorisee = QStringLiteral("Requête non autorisée");

struct Resultat {
  bool execute = false;  // ran to its end
  // Empty when the statement ran; otherwise the refusal or the failure.
  QString message;
};

// Runs the text as one statement on the file; its rows are not kept.
Resultat Executer(const QString& fichier, const QString& texte);

// The double click on the dialog's title: nothing without the
// administration right; otherwise asks the text, runs it on the shared
// database, an "Interrompre" box coming up after a second, and shows what
// went wrong (a success shows nothing).
void Ouvrir();

}  // namespace ConsoleSql
