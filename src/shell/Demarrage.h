#pragma once
// Start of the main program: choice of the database folder and opening of
// the shared database.

#include <QString>

namespace Demarrage {

// Registers the screens of the shell and of the folders it starts.
void EnregistrerFenetres();

// Chooses Principale::Chemin: the folder named by the redirection file when
// it holds a database, else the product data folder. When no database exists
// there yet, the first start creates an empty one in the product data folder.
// False (with a message) when none can be found or made.
bool ChoisirDossierBase();

// Opens the shared database and brings an older one to the current schema.
bool OuvrirEtMigrer();

}  // namespace Demarrage
