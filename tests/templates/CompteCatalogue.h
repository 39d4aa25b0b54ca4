#pragma once
// How many variables, headings and blanks a list of the catalogue holds.

#include "templates/CatalogueVariables.h"

#include <QStringList>

struct Compte {
  int variables = 0;
  int entetes = 0;
  int vides = 0;
};

inline Compte Compter(const QStringList& liste) {
  Compte c;
  for (const QString& item : liste) {
    if (item.isEmpty()) ++c.vides;
    else if (CatalogueVariables::EstEntete(item)) ++c.entetes;
    else ++c.variables;
  }
  return c;
}
