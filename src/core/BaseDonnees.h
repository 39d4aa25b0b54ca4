#pragma once
// The data folder and the one shared database connection of the process.
//
// Every screen reaches the database through OuvrirBase, which returns the
// connection held in BasePartagee, opening it first when it is closed or no
// longer answers.

#include "core/Base.h"

#include <QString>
#include <memory>

inline const QString kNomFichierBase = QStringLiteral("Brennix.dat");
inline const QString kNomDossierProduit = QStringLiteral("Brennix");

// The shared connection and its second holder; both name the same connection
// once OuvrirBase has run.
inline std::shared_ptr<Base> BasePartagee;
inline std::shared_ptr<Base> BaseDAO;
// Scratch record sets that procedures reassign before each query.
inline Enregistrements EnregPartage;
inline Enregistrements EnregDAO;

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
// Principale::Terminer.
std::shared_ptr<Base> OuvrirBase();
// Closes the shared record sets and connections (before compaction).
void FermerBase();
// Whether the database holds the table (the name compared in upper case); the
// shared connection is closed afterwards, so the next user sees a fresh list.
bool TableExiste(const QString& nom);

// Hooks of a distributed-copy numbering that this system does not use.
bool BaseDistribuee();
int NumDistribue(const QString& table);

// Fills Principale::CheminDNL with the sibling program's database, when it is
// installed on this machine.
void DetecterDunlith();
