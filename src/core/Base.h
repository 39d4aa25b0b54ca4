#pragma once
// Access layer over SQLite: what the program uses of a database engine.
//
// A Base is one connection to one database file. It executes statements with
// bound parameters (prepared statements are kept and reused), opens record
// sets that walk a result row by row, adds and updates rows, lists tables and
// runs transactions. Failures are results: a false or empty answer and the
// connection's DerniereErreur, never an exception; every result is to be
// looked at ([[nodiscard]]). Every failure the layer meets writes one record
// to the error log: the statement, the engine's code and message, never a
// bound value.
//
// Journal: every connection uses the rollback journal (DELETE), local disk or
// share, since a folder on one workstation's disk is often shared with the
// others and WAL does not work over a network file system. A file found in
// WAL is switched back; when another connection holds it in WAL, the file is
// opened read-only and the connection says so (JournalPartageImpossible).
//
// Values: text is QString, whole numbers qint64, decimals double, Yes/No is
// stored as -1/0 (a bool parameter becomes -1 or 0), dates are bound as text
// "YYYY-MM-DD HH:MM:SS". Engine-specific SQL of the program stays in this
// layer and in the schema files.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What went wrong, in the terms the callers care about.
enum class GenreErreur {
  Aucune,
  EnUsage,       // file in use or cannot be locked by this workstation
  Illisible,     // file missing, not a database, no permission, disk error
  LectureSeule,  // the connection or the file refuses writes
  Refus,         // a column refused the value (type, width, unique key)
  Autre,         // anything else, SQL errors included
};

struct ErreurBase {
  GenreErreur genre = GenreErreur::Aucune;
  int code = 0;         // the engine's extended result code
  QString description;  // French: what failed, as the user may read it
  QString moteur;       // the engine's own text, for the error log and the details

  bool EstErreur() const { return genre != GenreErreur::Aucune; }
  static ErreurBase DepuisCode(int code, const QString& messageMoteur);
  // A French sentence (no capital, no full stop) for what the engine
  // reported in English: "la colonne « Absente » n'existe pas",
  // "la requête est trop imbriquée pour être lue"... The engine's text goes to
  // the error log, never to the user.
  static QString Phrase(int code, const QString& messageMoteur);
};

// The answer of Base::Valeur: the first column of the first row, told apart
// from "no row" and from "could not read".
struct ValeurLue {
  QVariant valeur;  // invalid unless a row was read
  bool trouvee = false;
  ErreurBase erreur;

  bool Trouvee() const { return trouvee; }
  bool AucuneLigne() const { return !trouvee && !erreur.EstErreur(); }
  bool Echec() const { return erreur.EstErreur(); }
};

// Settings of the connections of the process.
struct ReglagesBase {
  // Password of the former database engine's connect string. SQLite files have
  // no password: the file is protected by its folder's permissions. The value
  // is kept as a setting for the programs that pass it on.
  QString motDePasse = QStringLiteral("350286405761");
  // How long a statement waits for another workstation's lock.
  int attenteVerrouMs = 10000;
  // Pause before the read-only retry of the shared database.
  int delaiReessaiMs = 2000;

  static ReglagesBase& Courants();
};

enum class ModeOuverture {
  LectureEcriture,  // the file must exist and be writable
  LectureSeule,
  Creation,         // read-write, the file is created when missing
};

namespace detail {
struct Connexion;
}

class Enregistrements;

class Base {
 public:
  // Opens the file; nullptr and *erreur on failure. The file is read once
  // before returning, so that a file in use, locked or not a database fails
  // here rather than at the first query. A read-write opening of a file that
  // another connection holds in WAL gives a read-only connection
  // (JournalPartageImpossible).
  [[nodiscard]] static std::shared_ptr<Base> Ouvrir(const QString& fichier, ModeOuverture mode,
                                      ErreurBase* erreur = nullptr);
  ~Base();
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  QString Fichier() const;
  bool EstOuverte() const;
  bool EstLectureSeule() const;
  // The file was in WAL, held so by another connection, and could not be
  // switched back to the rollback journal: the connection is read-only.
  bool JournalPartageImpossible() const;
  // The journal mode the connection really got ("delete", "wal"...).
  QString ModeJournal() const;
  // True while the connection still answers (the file is still reachable).
  bool Repond();
  void Fermer();

  [[nodiscard]] bool Executer(const QString& sql, const QVariantList& parametres = {});
  [[nodiscard]] Enregistrements OuvrirEnregistrements(const QString& sql, const QVariantList& parametres = {});
  // First column of the first row; no row and a failure are told apart.
  [[nodiscard]] ValeurLue Valeur(const QString& sql, const QVariantList& parametres = {});

  qint64 DernierNum() const;    // key of the last row inserted
  int LignesModifiees() const;  // rows changed by the last statement

  // The tables of the data, in the order they were made, without the
  // engine's own nor a search index and its shadow tables (virtual tables).
  // Empty on failure too: DerniereErreur tells.
  [[nodiscard]] QStringList Tables();
  [[nodiscard]] QStringList Colonnes(const QString& table);

  // Transactions nest: the outer one is an immediate write transaction, the
  // inner ones savepoints. A COMMIT that fails (the file stays busy past the
  // timeout) rolls the whole transaction back: the depth is 0 again, nothing
  // of it is written, and the connection serves the next one.
  [[nodiscard]] bool Debuter();
  [[nodiscard]] bool Valider();
  bool Annuler();
  int Profondeur() const { return m_profondeur; }

  const ErreurBase& DerniereErreur() const;
  sqlite3* Poignee() const;

 private:
  explicit Base(std::shared_ptr<detail::Connexion> connexion);
  sqlite3_stmt* Preparer(const QString& sql);
  bool Echec(int code, const QString& sql);
  bool Echec(const ErreurBase& erreur, const QString& sql);

  std::shared_ptr<detail::Connexion> m_connexion;
  int m_profondeur = 0;
  friend class Enregistrements;
};

// Values of a row or of parameters bound to a statement.
namespace ValeursBase {
// The statement keeps its own copy of a bound text or blob.
bool Lier(sqlite3_stmt* requete, int index, const QVariant& valeur);
QVariant Lire(sqlite3_stmt* requete, int colonne);
}  // namespace ValeursBase

// A result walked row by row, forward only. While it is open and not at its
// end it holds a read lock on the file: open, walk and close it within one
// operation, and never let window events run in the middle of the walk (read
// the rows first). A record set over one table also adds and updates rows of
// that table (AjouterNouveau / Modifier, Definir, MettreAJour): nothing is
// written, and no lock taken, before MettreAJour, which writes the row in
// one statement; the key of an added row is known from then on.
class Enregistrements {
 public:
  Enregistrements();
  ~Enregistrements();
  Enregistrements(Enregistrements&& autre) noexcept;
  Enregistrements& operator=(Enregistrements&& autre) noexcept;
  Enregistrements(const Enregistrements&) = delete;
  Enregistrements& operator=(const Enregistrements&) = delete;

  bool EstOuvert() const;
  bool EstFin() const;  // no current row
  void Suivant();
  void Fermer();
  const ErreurBase& Erreur() const;

  int NombreChamps() const;
  QString NomChamp(int index) const;
  int IndexChamp(const QString& nom) const;  // case ignored; -1 when absent
  QVariant Champ(int index) const;
  QVariant Champ(const QString& nom) const;
  QString Texte(const QString& nom) const;
  // By the index IndexChamp gave, for walks that read many rows.
  QString Texte(int index) const;
  // The field's text as the engine holds it (UTF-8), valid until the next
  // Suivant: a walk compares it with the texts it already holds.
  QByteArrayView Octets(int index) const;
  qint64 Entier(const QString& nom) const;
  qint64 Entier(int index) const;
  double Reel(const QString& nom) const;
  bool EstNul(const QString& nom) const;

  // The table the result comes from, when it comes from one.
  QString Table() const;

  [[nodiscard]] bool AjouterNouveau();
  [[nodiscard]] bool Modifier();
  // Sets a field of the row being added or changed; false for a field the
  // result does not hold (the row itself is still saved by MettreAJour).
  [[nodiscard]] bool Definir(const QString& champ, const QVariant& valeur);
  [[nodiscard]] bool MettreAJour();
  void AnnulerMiseAJour();
  qint64 NumEnCours() const;

 private:
  friend class Base;
  struct Etat;
  std::unique_ptr<Etat> d;
};

// Transaction bound to a scope: rolled back unless Valider was called.
class Transaction {
 public:
  explicit Transaction(Base& base);
  ~Transaction();
  [[nodiscard]] bool Valider();
  bool EstOuverte() const { return m_ouverte; }

 private:
  Base& m_base;
  bool m_ouverte;
};
