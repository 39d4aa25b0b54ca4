#pragma once
// How a field's text becomes the value of its Finance column: the column's
// kind and width come from the table itself (its declared type and its
// CHECK on length), not from a list kept here.
//
// - text: the longest of the 50-, 100- and 250-character cuts (trimmed) that
//   the column's width holds, so a text that fits whole is stored whole;
// - number: the text in the French form ("1 234,50" is 1234.5); a text that
//   is no such number gives the amount read from its start (12,5 € gives
//   12.5); an empty text gives 0;
// - date (a text column whose name begins with "Date"): the date the text
//   reads as, day first; empty gives Null; a text that is no date is refused
//   with a message, so that no invented date (30/12/1899 + n days) is stored.

#include "core/Base.h"

#include <QString>
#include <QVariant>
#include <optional>

enum class GenreColonne { Texte, Entier, Reel, Date };

struct Colonne {
  QString nom;
  GenreColonne genre = GenreColonne::Texte;
  int largeur = 0;  // 0: no limit
};

// The columns of the table in their order, read from the database.
QList<Colonne> ColonnesTable(Base& base, const QString& table);

struct ValeurColonne {
  QVariant valeur;           // a null QVariant is Null
  QString erreur;            // not empty: the text cannot go into the column
};
ValeurColonne ValeurPourColonne(const Colonne& colonne, const QString& texte);
