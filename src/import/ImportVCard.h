#pragma once
// Import of a vCard file into companies and contacts.

#include <QString>

// False when the file could not be read into the database. The vCard reader
// comes with the import screens; until then every file is refused.
bool ImporterVCard(const QString& chemin);
