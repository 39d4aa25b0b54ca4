#pragma once
// The database schema at its current version (3).

#include "core/Base.h"

#include <QStringList>

namespace Schema {

constexpr int kVersion = 3;

// Statements that create every table and index of a new database.
const QStringList& Instructions();

// The four company filters every new query table starts with (companies
// created in the last 30 days, clients of less and of more than 30 days,
// companies that received mail in the last 5 days).
const QStringList& FiltresParDefaut();

// The last nine digits of a telephone column in SQL, whatever the number is
// written with (blanks, dots, dashes, slashes, brackets, "+"). A new database
// indexes it for the telephone columns, so that a number is found without
// reading every row: a look-up must write it exactly so.
QString FinTelephone(const QString& colonne);
// All the digits of a telephone column in SQL.
QString ChiffresTelephone(const QString& colonne);

// Creates a new, empty database file at the current version. The file is
// built under a temporary name and renamed when complete, so that a failure
// leaves nothing half-made. False (and *erreur) when the file exists already
// or cannot be made.
bool CreerBaseVide(const QString& fichier, ErreurBase* erreur = nullptr);

// What a file named as the database holds, read without writing a byte.
enum class NatureFichier {
  Brennix,     // the base tables of the program (any version)
  Vide,        // a file of zero bytes
  Etranger,    // a database of another program, or no database at all
  Inaccessible,  // cannot be read now (in use, missing, no permission)
};
NatureFichier Reconnaitre(const QString& fichier, ErreurBase* erreur = nullptr);

// Whether the database needs MigrationV3: the tables of version 3 or their
// change columns are missing. False when the schema cannot be read.
bool AMigrer(Base& base);

}  // namespace Schema
