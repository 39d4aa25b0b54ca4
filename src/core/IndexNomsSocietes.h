#pragma once
// The trigram index of company names: the folded keys (core/CleRecherche) of
// RaisonSociale and MaisonMere in an FTS5 table with the trigram tokenizer,
// so that the part of a name is found without reading every company. Three
// triggers keep it in step with Societes, whoever writes (a new company, a
// rename, a merge, a deletion, the bulk commands); like the expression
// indexes of the keys, they call CleRecherche, which every connection of the
// program declares. The index holds the keys of the folding it was filled
// with: changing the folding means Reconstruire, as the expression indexes
// need a REINDEX.

#include <QString>
#include <QStringList>
#include <QVariantList>

class Base;

namespace IndexNomsSocietes {

// The FTS5 table; rowid is the company's Num, its columns Nom and MaisonMere.
inline constexpr const char* kTable = "SocietesNoms";

// The table and its three triggers, each created only when missing (a new
// database runs them before it holds any company).
const QStringList& Instructions();

// Creates the index of a database that lacks it and fills it from the
// companies already there, in one transaction; nothing when it is there.
// False (nothing written) when the engine refuses.
bool Installer(Base& base);

// Empties the index and fills it again from Societes, in one transaction.
bool Reconstruire(Base& base);

// Which columns of the index a look-up reads.
enum class Colonnes { Nom, NomEtMaisonMere };

// The folded keys are searched through the index for a text of at least
// this many characters: a shorter text gives it no trigram to look up.
inline constexpr int kLongueurMinimale = 3;

// A subquery of the Num of the companies whose folded name (and parent
// company) contains texte, folded here, its wildcards taken literally; its
// values go into parametres. Empty (parametres untouched) when the folded
// text is shorter than kLongueurMinimale: the caller keeps its scan.
//
// The length is counted in characters, a surrogate pair as one (the
// trigrams are made of characters). Name and parent company together are
// one MATCH of the text as a phrase (both columns in one pass of the
// trigram lists), then an exact LIKE ... ESCAPE on each column keeps the
// rows that really hold it. The name alone gets a plain LIKE (no ESCAPE):
// the form of LIKE the engine hands the virtual table as a constraint, so
// that it reads the trigrams instead of the whole table. A
// "%" or "_" typed by the user becomes a "_" there (any character, so the
// index returns a superset) and an exact LIKE ... ESCAPE then keeps the rows
// that really hold it.
QString NumsContenant(Colonnes colonnes, const QString& texte, QVariantList& parametres);

}  // namespace IndexNomsSocietes
