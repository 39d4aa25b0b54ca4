#pragma once
// What a column of the database accepts from an imported text: the one rule
// every import writer follows (docs/import.md). A text column with a width
// refuses a longer text; a number column takes a French number text; a date
// column takes a day-first date or an ISO date. A refused value is not
// written: the column keeps what the blanking of the new row gave it.

#include "core/Base.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace Reprise {

// A bare number read as a date only where the caller asks for it: the day
// that lies N days after 30 December 1899 (45292 is 1 January 2024).
enum class DateTableur { Refusee, Acceptee };

class ValeursColonnes {
 public:
  // The columns of one table as the open database defines them; nothing when
  // the table cannot be read.
  static std::optional<ValeursColonnes> Lire(Base& base, const QString& table);

  // The value to write into the column for the text, or nothing when the
  // column refuses it (or the table has no such column).
  std::optional<QVariant> Valeur(const QString& colonne, const QString& texte,
                                 DateTableur tableur = DateTableur::Refusee) const;

  // Whether the column holds text (neither a number nor a date); false for
  // a column the table does not have.
  bool EstTexte(const QString& colonne) const;

  // The pieces of the rule, for the writers that need one of them alone.
  static std::optional<double> Nombre(const QString& texte);
  // The leading number of an imported amount as French files write it: "," as
  // the decimal point, blanks and non-breaking spaces (dots too when a comma
  // follows) between the thousands; "980000,50" and "12 345,67 €" read
  // 980000.5 and 12345.67, "1.234,5" 1234.5, "1.5" 1.5. 0 without a number.
  static double Montant(const QString& texte);
  static std::optional<QString> Date(const QString& texte, DateTableur tableur = DateTableur::Refusee);

 private:
  enum class Genre { Texte, Entier, Reel, Date };
  struct Colonne {
    Genre genre = Genre::Texte;
    int largeur = -1;  // -1: no width
  };
  QHash<QString, Colonne> m_colonnes;  // lower-case name
};

}  // namespace Reprise
