#pragma once
// The words of a user's SQL text and what the runner makes of them before
// SQLite reads it: the report's parameter put in as bound values, and the
// old dialect of the former database engine turned into SQLite's. Used by
// RequeteUtilisateur only; no connection here.

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace DialecteRequete {

struct Jeton {
  enum class Genre {
    Blanc,
    Commentaire,
    Chaine,      // 'text', quotes doubled inside
    Guillemets,  // "text": a name for SQLite, a text for the old dialect
    Crochets,    // [name]
    Diese,       // #...#: a date of the old dialect, or #parametre#
    Mot,
    Nombre,
    Variable,    // ?, ?1, :nom, @nom, $nom
    Symbole,
  };
  Genre genre;
  QString texte;
};

// Cuts a text into words; nothing is lost (joining the texts gives it back).
std::vector<Jeton> Decouper(const QString& texte);

// Whether the text, from where the statement ended, holds only blanks,
// comments and semicolons.
bool SeulementBlancs(const QString& reste);


enum class Usage {
  Execution,  // the report's parameter bound as typed (or as a date)
  Essai,      // the test: bare placeholders after a blank as 1, #parametre# today
  Condition,  // a saved company condition: no binding, values as literals
};

struct Reglages {
  Usage usage = Usage::Execution;
  QString param;
  // Whether a double-quoted word names a table or a column of the base, in
  // which case it stays a name.
  std::function<bool(const QString&)> estNom;
};

struct Traduction {
  QString texte;
  QVariantList valeurs;  // bound in order to ?1, ?2...
  int limite = 0;        // the rows of a leading "top n", 0 for all
  // Set when the text cannot run: the construct that cannot be translated,
  // or a parameter that does not fit.
  std::optional<QString> constructionRefusee;
  bool parametreInvalide = false;
  // More parentheses inside each other than kProfondeurMaximale.
  bool tropComplexe = false;
};

// About what SQLite's parser itself takes (its stack of 100 entries).
inline constexpr int kProfondeurMaximale = 100;

Traduction Traduire(const QString& texte, const Reglages& reglages);

}  // namespace DialecteRequete
