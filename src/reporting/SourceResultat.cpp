/*
 * Feeds result rows one at a time from an SQLite statement or from a list already in memory.
 * SourceRequete prepares, binds and takes the first step in its constructor, so an error of the
 * query is known before any row is asked for; m_fin and m_avancer then carry that first row over
 * to the first read. The two ways of reading a row rest on each other in opposite directions:
 * SourceRequete builds its values from its cells, while SourceLignes gives values that the base
 * class wraps as cells. Whether a column is money is settled once, when the source is built.
 */
#include "reporting/SourceResultat.h"

#include "core/Base.h"
#include "core/Logs.h"
#include "core/Schema.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

namespace {

// SQLite gives a null table and origin name for an expression column; the empty string made here
// is what the money tests take as "no origin".
QString TexteMoteur(const char* texte) { return texte ? QString::fromUtf8(texte) : QString(); }

bool EstMonetaireDeLaBase(const QString& table, const QString& colonne) {
  // Without a table the name is looked up in both Finance and Articles, and a money column in
  // either one is enough.
  if (!table.isEmpty()) return Schema::EstColonneMonetaire(table, colonne);
  return Schema::EstColonneMonetaire(QStringLiteral("Finance"), colonne) ||
         Schema::EstColonneMonetaire(QStringLiteral("Articles"), colonne);
}

}  // namespace

bool EstColonneResultatMonetaire(const QString& nom, const QString& table, const QString& origine) {
  // A known origin decides alone: a money column stays money under an alias, and the displayed
  // name is not looked at.
  if (!origine.isEmpty()) return EstMonetaireDeLaBase(table, origine);
  // The pattern is anchored at both ends and takes one bare column: "SUM(f.TotalTTC)" captures
  // TotalTTC, while "sum(TotalHT)/2" or "sum(TotalHT*2)" does not match and stays a plain number.
  static const QRegularExpression agregat(
      QStringLiteral("^\\s*(?:sum|total|avg|min|max)\\s*\\(\\s*(?:\\w+\\.)?(\\w+)\\s*\\)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch lu = agregat.match(nom);
  return lu.hasMatch() && EstMonetaireDeLaBase(QString(), lu.captured(1));
}

QVariant CelluleResultat::Valeur() const {
  switch (genre) {
    case Genre::Nul:
      return QVariant();
    case Genre::Entier:
      return QVariant(qlonglong(entier));
    case Genre::Reel:
      return QVariant(reel);
    case Genre::Texte:
      // Text and bytes are copied out of the engine's buffer, so the returned value outlives the
      // row, unlike the cell itself.
      return QVariant(QString::fromUtf8(octets.data(), octets.size()));
    case Genre::Octets:
      return QVariant(QByteArray(octets.data(), octets.size()));
    case Genre::Valeur:
      return valeur ? *valeur : QVariant();
  }
  return QVariant();
}

// The cells point into m_valeurs, which is why it is a member and not a local: the next call
// refills it, and the earlier cells are then stale.
bool SourceResultat::SuivanteCellules(QList<CelluleResultat>& cellules) {
  if (!Suivante(m_valeurs)) return false;
  cellules.resize(m_valeurs.size());
  for (qsizetype i = 0; i < m_valeurs.size(); ++i) {
    cellules[i] = CelluleResultat();
    cellules[i].genre = CelluleResultat::Genre::Valeur;
    cellules[i].valeur = &m_valeurs.at(i);
  }
  return true;
}

SourceLignes::SourceLignes(const QStringList& colonnes, QList<QVariantList> lignes, QString erreur)
    : m_lignes(std::move(lignes)), m_erreur(std::move(erreur)) {
  // A failed source gets no columns, as Erreur promises in the interface.
  if (!m_erreur.isEmpty()) return;
  for (const QString& nom : colonnes) {
    ColonneResultat colonne{nom, QString(), QString()};
    colonne.monetaire = EstMonetaireDeLaBase(QString(), nom) || EstColonneResultatMonetaire(nom, QString(), QString());
    m_colonnes << colonne;
  }
}

bool SourceLignes::Suivante(QVariantList& valeurs) {
  if (m_suivante >= m_lignes.size()) return false;
  valeurs = m_lignes.at(m_suivante++);
  // Every row is brought to the number of columns: a short one is filled with null values, a long
  // one is cut.
  valeurs.resize(m_colonnes.size());
  return true;
}

SourceRequete::SourceRequete(Base& base, const QString& sql, const QVariantList& parametres) {
  sqlite3* poignee = base.Poignee();
  if (!poignee) {
    m_erreur = QStringLiteral("La base de données n'est pas accessible.");
    return;
  }
  const QByteArray texte = sql.toUtf8();
  // Only the first statement of the text is prepared, as no tail pointer is asked for. The length
  // passed is that of the UTF-8 bytes, not of the QString.
  if (sqlite3_prepare_v2(poignee, texte.constData(), int(texte.size()), &m_requete, nullptr) != SQLITE_OK || !m_requete) {
    // A text without statement prepares to nothing and "not an error".
    const bool vide = !m_requete && sqlite3_errcode(poignee) == SQLITE_OK;
    // The message and code belong to the connection, so they are read before the finalize and the
    // log, which could replace them.
    const QString moteur = TexteMoteur(sqlite3_errmsg(poignee));
    const int code = sqlite3_extended_errcode(poignee);
    m_erreur = vide ? QStringLiteral("la requête est vide") : ErreurBase::Phrase(code, moteur);
    sqlite3_finalize(m_requete);
    m_requete = nullptr;
    Logs::LogErreur(QStringLiteral("ModImpression.SourceRequete"), code, (vide ? m_erreur : moteur) + QStringLiteral(" : ") + sql);
    return;
  }
  for (int i = 0; i < parametres.size(); ++i) {
    // SQLite numbers its parameters from 1, the list from 0.
    if (!ValeursBase::Lier(m_requete, i + 1, parametres.at(i))) {
      m_erreur = ErreurBase::Phrase(sqlite3_extended_errcode(poignee), TexteMoteur(sqlite3_errmsg(poignee)));
      sqlite3_finalize(m_requete);
      m_requete = nullptr;
      return;
    }
  }
  // The first step runs the query: a failure there (a function that does
  // not exist, a locked file) is the query's error too.
  const int code = sqlite3_step(m_requete);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    const QString moteur = TexteMoteur(sqlite3_errmsg(poignee));
    m_erreur = ErreurBase::Phrase(code, moteur);
    Logs::LogErreur(QStringLiteral("ModImpression.SourceRequete"), code, moteur + QStringLiteral(" : ") + sql);
    sqlite3_finalize(m_requete);
    m_requete = nullptr;
    return;
  }
  // With no row at all m_fin is already true here, but the columns are still filled in, so an
  // empty result keeps its headings.
  m_fin = code == SQLITE_DONE;
  const int nombre = sqlite3_column_count(m_requete);
  m_colonnes.reserve(nombre);
  // Names are read after the first step, because that step can prepare the statement again when
  // the schema has changed. The table and origin names need an SQLite built with
  // SQLITE_ENABLE_COLUMN_METADATA.
  for (int i = 0; i < nombre; ++i) {
    ColonneResultat colonne{TexteMoteur(sqlite3_column_name(m_requete, i)),
                            TexteMoteur(sqlite3_column_table_name(m_requete, i)),
                            TexteMoteur(sqlite3_column_origin_name(m_requete, i))};
    colonne.monetaire = EstColonneResultatMonetaire(colonne.nom, colonne.table, colonne.origine);
    m_colonnes << colonne;
  }
}

// Finalizing a null statement does nothing, which covers a constructor that failed.
SourceRequete::~SourceRequete() { sqlite3_finalize(m_requete); }

bool SourceRequete::Suivante(QVariantList& valeurs) {
  if (!SuivanteCellules(m_cellules)) return false;
  valeurs.resize(m_cellules.size());
  for (qsizetype i = 0; i < m_cellules.size(); ++i) valeurs[i] = m_cellules.at(i).Valeur();
  return true;
}

bool SourceRequete::SuivanteCellules(QList<CelluleResultat>& cellules) {
  if (!m_requete || m_fin) return false;
  // The first call does not step: the constructor already stands on the first row, and stepping
  // here would lose it.
  if (m_avancer) {
    const int code = sqlite3_step(m_requete);
    if (code != SQLITE_ROW) {
      // Kept so that no later call steps again: SQLite would restart a finished statement from its
      // first row.
      m_fin = true;
      // The walk ends at a row that cannot be read; the failure is logged.
      if (code != SQLITE_DONE)
        Logs::LogErreur(QStringLiteral("ModImpression.SourceRequete"), code,
                        TexteMoteur(sqlite3_errmsg(sqlite3_db_handle(m_requete))) + QStringLiteral(" : ") +
                            TexteMoteur(sqlite3_sql(m_requete)));
      return false;
    }
  }
  m_avancer = true;
  const int nombre = int(m_colonnes.size());
  cellules.resize(nombre);
  // Each value read once from the statement (the connection is used by one
  // thread: see Base), then its type and text from that value.
  for (int i = 0; i < nombre; ++i) {
    CelluleResultat& cellule = cellules[i];
    cellule = CelluleResultat();
    sqlite3_value* valeur = sqlite3_column_value(m_requete, i);
    switch (sqlite3_value_type(valeur)) {
      case SQLITE_INTEGER:
        cellule.genre = CelluleResultat::Genre::Entier;
        cellule.entier = sqlite3_value_int64(valeur);
        break;
      case SQLITE_FLOAT:
        cellule.genre = CelluleResultat::Genre::Reel;
        cellule.reel = sqlite3_value_double(valeur);
        break;
      case SQLITE_TEXT: {
        cellule.genre = CelluleResultat::Genre::Texte;
        // The text is asked for before its size, since sqlite3_value_text may convert the value to
        // UTF-8 and sqlite3_value_bytes then counts the converted form.
        const auto* texte = reinterpret_cast<const char*>(sqlite3_value_text(valeur));
        cellule.octets = QByteArrayView(texte, sqlite3_value_bytes(valeur));
        break;
      }
      case SQLITE_BLOB: {
        cellule.genre = CelluleResultat::Genre::Octets;
        const auto* octets = static_cast<const char*>(sqlite3_value_blob(valeur));
        cellule.octets = QByteArrayView(octets, sqlite3_value_bytes(valeur));
        break;
      }
      // NULL needs nothing more, as the reset cell is already of the Nul kind.
      default:
        break;
    }
  }
  return true;
}
