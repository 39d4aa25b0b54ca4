#pragma once
// A database of the previous version: the tables of the former empty
// database, without the saved-query and article tables and without the
// columns version 3 added.

#include <QString>

bool CreerBaseV2(const QString& fichier);
