#pragma once
// The rows a result page is written from: the columns (their names and the
// table column each comes from) and the rows, read one at a time. The
// program's own queries come from a connection (SourceRequete); the report
// screen's queries give their rows through the same interface.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Base;
struct sqlite3_stmt;

struct ColonneResultat {
  QString nom;      // as the engine names it ("RaisonSociale", "sum(TotalHT)")
  QString table;    // the table the column comes from; empty for an expression
  QString origine;  // the column of that table
  bool monetaire = false;
};

// One value of a row as the engine holds it: a page of many rows writes the
// engine's text straight into its bytes. Valid until the next row is read.
struct CelluleResultat {
  enum class Genre { Nul, Entier, Reel, Texte, Octets, Valeur };
  Genre genre = Genre::Nul;
  qint64 entier = 0;
  double reel = 0;
  QByteArrayView octets;             // Texte (UTF-8) and Octets
  const QVariant* valeur = nullptr;  // Valeur: a row given as values
  // The value as the rows' values hold it (Suivante).
  QVariant Valeur() const;
};

class SourceResultat {
 public:
  virtual ~SourceResultat() = default;
  // Empty when the query runs; else the engine's message (no column, no row then).
  virtual QString Erreur() const = 0;
  virtual const QList<ColonneResultat>& Colonnes() const = 0;
  // The next row's values, one per column; false at the end, or when the
  // next row cannot be read.
  virtual bool Suivante(QVariantList& valeurs) = 0;
  // The same row as cells; by default the values of Suivante.
  virtual bool SuivanteCellules(QList<CelluleResultat>& cellules);

 private:
  QVariantList m_valeurs;
};

// A result column is money when it comes from a money column of the schema;
// a column without origin (an aggregate) when its name, as the engine reports
// it, is sum/total/avg/min/max of a money column ("sum(TotalHT)",
// "SUM(f.TotalTTC)"). An aliased aggregate is a plain number.
bool EstColonneResultatMonetaire(const QString& nom, const QString& table, const QString& origine);

// Rows already read (the report screen's user SQL, run by
// RequeteUtilisateur): the columns have no origin, so a column is money when
// its name is that of a money column of the schema or an aggregate of one;
// an error text makes the source a failed query.
class SourceLignes : public SourceResultat {
 public:
  SourceLignes(const QStringList& colonnes, QList<QVariantList> lignes, QString erreur = QString());

  QString Erreur() const override { return m_erreur; }
  const QList<ColonneResultat>& Colonnes() const override { return m_colonnes; }
  bool Suivante(QVariantList& valeurs) override;

 private:
  QList<ColonneResultat> m_colonnes;
  QList<QVariantList> m_lignes;
  qsizetype m_suivante = 0;
  QString m_erreur;
};

// A SELECT on a connection, the values bound to its "?" marks.
class SourceRequete : public SourceResultat {
 public:
  SourceRequete(Base& base, const QString& sql, const QVariantList& parametres);
  ~SourceRequete() override;
  SourceRequete(const SourceRequete&) = delete;
  SourceRequete& operator=(const SourceRequete&) = delete;

  QString Erreur() const override { return m_erreur; }
  const QList<ColonneResultat>& Colonnes() const override { return m_colonnes; }
  bool Suivante(QVariantList& valeurs) override;
  // The statement's own texts, without a QString per value.
  bool SuivanteCellules(QList<CelluleResultat>& cellules) override;

 private:
  sqlite3_stmt* m_requete = nullptr;
  QList<ColonneResultat> m_colonnes;
  QList<CelluleResultat> m_cellules;
  QString m_erreur;
  bool m_fin = false;
  bool m_avancer = false;  // the current row has been given: step before the next
};
