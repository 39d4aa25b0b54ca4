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
#include <QtGlobal>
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

// Replaces the insert trigger of a database made before version 5, which
// ran a DELETE on the index before writing the keys of every new company,
// by the current one, which writes them alone. Inside the caller's
// transaction.
bool AjouterSansSuppression(Base& base);

// Empties the index and fills it again from Societes, in one transaction.
bool Reconstruire(Base& base);

// The transaction of a bulk writer (the file imports) in which the keys of
// the companies it adds are written all at once when it commits. Each
// statement written inside a transaction after the index was written makes
// the index write out its pending keys (a savepoint of the statement), so
// that a company, then its contact, then its event each wrote a new segment
// of the index: most of the cost of a company written in a transaction.
// Here the insert trigger is taken off inside the transaction and put back,
// with the keys of every company added since, just before the COMMIT: the
// other workstations, which only ever see committed states, never see the
// file without its trigger, nor a company without its keys. Not committed
// (a failure, the end of the object), everything is rolled back, the
// trigger with it.
class TransactionGroupee {
 public:
  explicit TransactionGroupee(Base& base);
  ~TransactionGroupee();
  TransactionGroupee(const TransactionGroupee&) = delete;
  TransactionGroupee& operator=(const TransactionGroupee&) = delete;
  bool EstOuverte() const { return m_ouverte; }
  // The keys written, the trigger back, then the COMMIT; false (everything
  // rolled back) at the first refusal. To be called at the depth the
  // transaction was opened at.
  [[nodiscard]] bool Valider();

 private:
  void Abandonner();

  Base& m_base;
  qint64 m_depuis = 0;
  int m_niveau = 0;
  bool m_ouverte = false;
};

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
