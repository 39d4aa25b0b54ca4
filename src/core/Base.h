#pragma once
// Access layer over SQLite: what the program uses of a database engine.
//
// A Base is one connection to one database file. It executes statements with
// bound parameters (prepared statements are kept and reused), opens record
// sets that walk a result row by row, adds and updates rows, lists tables and
// runs transactions. Failures are results: a false or empty answer and the
// connection's DerniereErreur, never an exception.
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
  QString description;  // readable text, French where the engine's is not needed

  bool EstErreur() const { return genre != GenreErreur::Aucune; }
  static ErreurBase DepuisCode(int code, const QString& messageMoteur);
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
  // here rather than at the first query.
  static std::shared_ptr<Base> Ouvrir(const QString& fichier, ModeOuverture mode,
                                      ErreurBase* erreur = nullptr);
  ~Base();
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  QString Fichier() const;
  bool EstOuverte() const;
  bool EstLectureSeule() const;
  // True while the connection still answers (the file is still reachable).
  bool Repond();
  void Fermer();

  bool Executer(const QString& sql, const QVariantList& parametres = {});
  Enregistrements OuvrirEnregistrements(const QString& sql, const QVariantList& parametres = {});
  // First column of the first row, or an invalid QVariant.
  QVariant Valeur(const QString& sql, const QVariantList& parametres = {});

  qint64 DernierNum() const;    // key of the last row inserted
  int LignesModifiees() const;  // rows changed by the last statement

  QStringList Tables();
  QStringList Colonnes(const QString& table);

  // Transactions nest: the outer one is an immediate write transaction, the
  // inner ones savepoints.
  bool Debuter();
  bool Valider();
  bool Annuler();

  const ErreurBase& DerniereErreur() const;
  sqlite3* Poignee() const;

 private:
  explicit Base(std::shared_ptr<detail::Connexion> connexion);
  sqlite3_stmt* Preparer(const QString& sql);
  bool Echec(int code);
  bool Echec(const ErreurBase& erreur);

  std::shared_ptr<detail::Connexion> m_connexion;
  int m_profondeur = 0;
  friend class Enregistrements;
};

// Values of a row or of parameters bound to a statement.
namespace ValeursBase {
bool Lier(sqlite3_stmt* requete, int index, const QVariant& valeur, std::vector<QByteArray>& tampons);
QVariant Lire(sqlite3_stmt* requete, int colonne);
}  // namespace ValeursBase

// A result walked row by row, forward only. While it is open and not at its
// end it holds a read lock on the file: open, walk and close it within one
// operation. A record set over one table also adds and updates rows of that
// table (AjouterNouveau / Modifier, Definir, MettreAJour), the new key being
// known as soon as the row is added.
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
  qint64 Entier(const QString& nom) const;
  double Reel(const QString& nom) const;
  bool EstNul(const QString& nom) const;

  // The table the result comes from, when it comes from one.
  QString Table() const;

  bool AjouterNouveau();
  bool Modifier();
  // Sets a field of the row being added or changed; false for a field the
  // result does not hold (the row itself is still saved by MettreAJour).
  bool Definir(const QString& champ, const QVariant& valeur);
  bool MettreAJour();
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
  bool Valider();
  bool EstOuverte() const { return m_ouverte; }

 private:
  Base& m_base;
  bool m_ouverte;
};
