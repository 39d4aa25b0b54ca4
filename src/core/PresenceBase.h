#pragma once
// Who has a database open, for the screens that list the connected
// workstations (the compaction dialog, the control program).
//
// SQLite keeps no file that names its connections, so each process that
// opens the shared database leaves its own entry in a folder beside it:
// "<database with .dat -> .ldb>.d/<COMPUTERNAME>-<pid>.txt", one line
// "COMPUTERNAME USERNAME". OuvrirBase writes it, FermerConnexion and the end
// of the process remove it, and a heartbeat touches it every minute while it
// stands; an entry not touched for three minutes is a process that ended
// without removing it (a crash, a cut network) and is dropped when the
// entries are listed. Only files of that folder are ever written or
// removed: never the database nor SQLite's -journal, -wal or -shm files.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace PresenceBase {

// The heartbeat period and the age past which an entry is stale.
inline constexpr int kBattementMs = 60 * 1000;
inline constexpr int kPerimeeSecondes = 3 * 60;

// The folder of the entries of a database file: its name with ".dat" turned
// into ".ldb" (only in the file's name, not in its folders), then ".d".
QString Dossier(const QString& fichierBase);
// This process's entry file for that database.
QString FichierEntree(const QString& fichierBase);
// The line an entry holds for this process: "COMPUTERNAME USERNAME".
QString LigneEntree();

// Writes (or rewrites) this process's entry for the database and keeps it
// touched while it stands; a previous entry of another database is removed.
// False when the folder cannot be written (a read-only share): the
// connection works the same, this workstation is just not listed.
bool Inscrire(const QString& fichierBase);
// Removes this process's entry, if any.
void Retirer();
// The database this process has an entry for (empty when none).
QString FichierInscrit();
// Touches this process's entry (what the heartbeat does).
void Battre();

// The lines of the live entries of the database, in the order of their file
// names, each trimmed; entries older than kPerimeeSecondes at `maintenant`
// are deleted on the way. A file that vanishes while it is read counts as
// absent; no folder gives an empty list.
QStringList Entrees(const QString& fichierBase, const QDateTime& maintenant = QDateTime::currentDateTime());

}  // namespace PresenceBase
