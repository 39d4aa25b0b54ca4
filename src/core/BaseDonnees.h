#pragma once
// The data folder and the one shared database connection of the process.
//
// Every screen reaches the database through OuvrirBase, which returns the
// connection of the process, opening it first when it is closed or no longer
// answers. Callers keep it in a local variable for one operation and open
// their record sets locally too; the connection itself is held here only.

#include "core/Base.h"

#include <QString>
#include <memory>

inline const QString kNomFichierBase = QStringLiteral("Brennix.dat");
inline const QString kNomDossierProduit = QStringLiteral("Brennix");

// The common data folder: %ALLUSERSPROFILE%\Application Data on systems whose
// all-users profile is not a ProgramData folder; else %ALLUSERSPROFILE% when it
// holds Brennix\Brennix.dat; else %APPDATA%.
QString DossierDonnees();
// The product's data folder: DossierDonnees() + "/Brennix".
QString DossierProduit();
bool EstProgramData();
// Whether the folder is writable: creates and deletes test.txt in it.
bool TesterDossier(const QString& dossier);

// The open shared database, or nullptr when it cannot be opened; may show
// messages, switch Principale::Chemin to the local database and set
// Principale::Terminer. A database that opens read-only is said so once. In
// the background instance ("Auto") no box ever opens: every message goes to
// the error log and the trace.
[[nodiscard]] std::shared_ptr<Base> OuvrirBase();
// The shared connection when one is held, without opening it.
std::shared_ptr<Base> BaseEnCours();
// Makes base, opened otherwise (read-only for instance), the shared
// connection.
void DefinirConnexion(std::shared_ptr<Base> base);
// Closes the shared connection; the next OuvrirBase opens it anew.
void FermerConnexion();
// Closes the shared connection and unloads the mail retrieval (before
// compaction).
void FermerBase();
// Whether the database holds the table (the name compared in upper case).
bool TableExiste(const QString& nom);

// The text for a read the database could not serve for a reason of its own
// (another workstation holds the file, a disk or share that does not
// answer), as opposed to SQL it refused: nothing the user typed is wrong.
QString TexteBaseIndisponible(const ErreurBase& erreur);
// The text for a write that did not happen: a value the database refused
// (a duplicate, a missing or over-long value) says what was refused; only a
// file held elsewhere or unreachable asks to retry.
QString TexteEchecEcriture(const ErreurBase& erreur);
// Whether the failure is SQLite refusing the statement itself (its text, a
// name it does not know), rather than the file.
bool EstRefusSQL(const ErreurBase& erreur);

// A message for the user: a box in the interactive program, the error log
// and the trace in the background instance, where nobody would see a box.
void Avertir(const QString& procedure, const QString& texte);
// While the main window is being built, the interactive instance's notice
// of a database opened read-only (held in WAL by another workstation...)
// waits: a box shown then lets the half-built window paint itself, its icon
// bar garbled behind it. RetenirAvis(false) shows what waited.
void RetenirAvis(bool retenir);

// Hooks of a distributed-copy numbering that this system does not use.
bool BaseDistribuee();
int NumDistribue(const QString& table);

// Fills Principale::CheminDNL with the sibling program's database, when it is
// installed on this machine.
void DetecterDunlith();
