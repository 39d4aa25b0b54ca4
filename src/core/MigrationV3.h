#pragma once
// Brings a database of the previous version to schema version 3 in place:
// creates the saved-query and article tables, adds the missing columns and
// the two change columns of every table. Every statement may fail (the table
// or column is already there), so the migration can run on any database any
// number of times. confirmer asks the user first.

#include <QString>

void MigrationV3(bool confirmer);

// The question asked before the migration.
inline const QString kQuestionMigrationV3 = QStringLiteral(
    "Cette opération modifie la structure de votre base pour l'adapter à la version 3 de Brennix. Confirmez-vous ?");
