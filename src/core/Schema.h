#pragma once
// The database schema at its current version (4: the trigram index of
// company names, core/IndexNomsSocietes; 5: the search keys fold ß, ø, ł, đ,
// the trigram index's insert trigger writes without deleting first).

#include "core/Base.h"

#include <QStringList>

namespace Schema {

constexpr int kVersion = 5;

// Statements that create every table and index of a new database.
const QStringList& Instructions();

// The indexes of the search box's look-ups (folded names, a company's own
// e-mail and telephone) and of the filing of mail (the domain of a
// contact's address), each created only when missing: a new database and
// the migration of an older one both run them.
const QStringList& IndexRecherches();

// The number, category and owner of every company, apart from its wide
// row: what the groups of a large search result read of each company found.
// A statement names it (the engine would take the row by its number
// otherwise): a database where it could not be made reads the rows.
inline const QString kIndexSocietesNumCategorie = QStringLiteral("IdxSocietesNumCategorie");

// Whether the open database has the index of that name.
bool IndexPresent(Base& base, const QString& nom);

// Brings the search indexes of an open database up to the current version:
// runs IndexRecherches, creates and fills the trigram index of company names
// when missing, then runs the step of each version above the file's
// user_version (each in one transaction that also sets user_version to its
// version) and sets user_version to kVersion if it was lower. The file stays
// one that an older program opens and writes: a step only replaces triggers
// and indexes and rebuilds what they hold. False at the first refusal
// (base.DerniereErreur() says which).
bool CompleterIndex(Base& base);

// The four company filters every new query table starts with (companies
// created in the last 30 days, clients of less and of more than 30 days,
// companies that received mail in the last 5 days).
const QStringList& FiltresParDefaut();

// The last four characters of a telephone column once its blanks are
// removed, in SQL: "56 78" and "5678" both give 5678. A new database indexes
// it for the telephone columns of contacts and companies, so that the caller
// look-up reads only the rows that may hold the number: a look-up must write
// it exactly so.
QString FinNumero(const QString& colonne);

// The domain key of an e-mail column in SQL: the part from its first "@" on,
// in lower case ("@acme.fr"; the whole text when it holds no "@"). Contacts
// index it, so that the contacts of a sender's domain are found without
// reading every contact: a look-up must write it exactly so and compare it
// with "=" to a lower-case "@domain".
QString DomaineEmail(const QString& colonne);

// Whether the column holds an amount of money (the former engine's currency
// type): the prices and totals of Finance and the price of Articles. Names
// compared without regard to case.
bool EstColonneMonetaire(const QString& table, const QString& colonne);

// Whether the column holds a date (text 'YYYY-MM-DD HH:MM:SS'): the dates
// of companies, events, financial documents, messages, users and campaigns,
// and the change date DtMAJ of every table. Names compared without regard
// to case.
bool EstColonneDate(const QString& table, const QString& colonne);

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
