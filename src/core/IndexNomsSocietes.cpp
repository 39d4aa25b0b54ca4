#include "core/IndexNomsSocietes.h"

#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/TraitementChaines.h"

namespace IndexNomsSocietes {

namespace {

const QString kRemplir = QStringLiteral(
    "INSERT INTO SocietesNoms (rowid, Nom, MaisonMere) "
    "SELECT Num, CleRecherche(RaisonSociale), CleRecherche(MaisonMere) FROM Societes");

// The keys of a company's new values; the row of the same Num goes first, so
// that a company written again under its Num (INSERT OR REPLACE) is never
// indexed twice.
const QString kEcrireNouveau = QStringLiteral(
    "DELETE FROM SocietesNoms WHERE rowid = new.Num; "
    "INSERT INTO SocietesNoms (rowid, Nom, MaisonMere) "
    "VALUES (new.Num, CleRecherche(new.RaisonSociale), CleRecherche(new.MaisonMere)); ");

bool ADesJokers(const QString& texte) { return texte.contains(u'%') || texte.contains(u'_'); }

QString SansJokers(QString texte) {
  for (QChar& c : texte) {
    if (c == u'%' || c == u'_') c = u'_';
  }
  return texte;
}

QString Colonne(const QString& colonne, const QString& cle, QVariantList& parametres) {
  QString sql = QStringLiteral("SELECT rowid FROM SocietesNoms WHERE ") + colonne + QStringLiteral(" LIKE ?");
  parametres << QString(u'%' + SansJokers(cle) + u'%');
  if (ADesJokers(cle)) {
    sql += QStringLiteral(" AND ") + colonne + QStringLiteral(" LIKE ? ESCAPE '\\'");
    parametres << QString(u'%' + TraitementChaines::MotifLike(cle) + u'%');
  }
  return sql;
}

// The text as one phrase of the index's query language: between double
// quotes, a double quote doubled, every other character taken as it is.
QString Phrase(const QString& cle) { return u'"' + QString(cle).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// The characters of a text, a pair of surrogates counting as one: the
// trigrams are made of characters, not of UTF-16 units.
qsizetype Caracteres(const QString& texte) {
  qsizetype n = 0;
  for (const QChar c : texte) n += c.isLowSurrogate() ? 0 : 1;
  return n;
}

// Both columns in one pass of the index: the phrase gives the companies
// whose name or parent company holds the trigrams of the text in a row
// (case folded by the index, a superset of what LIKE keeps), and an exact
// LIKE on each column keeps those that really hold it. A plain LIKE per
// column joined by UNION would read the trigrams' lists once per column.
QString NomOuMaisonMere(const QString& cle, QVariantList& parametres) {
  const QString motif = u'%' + TraitementChaines::MotifLike(cle) + u'%';
  parametres << Phrase(cle) << motif << motif;
  return QStringLiteral("SELECT rowid FROM SocietesNoms WHERE SocietesNoms MATCH ? AND "
                        "(Nom LIKE ? ESCAPE '\\' OR MaisonMere LIKE ? ESCAPE '\\')");
}

}  // namespace

const QStringList& Instructions() {
  static const QStringList instructions{
      QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS SocietesNoms USING fts5(Nom, MaisonMere, "
                     "tokenize = 'trigram', detail = full)"),
      QStringLiteral("CREATE TRIGGER IF NOT EXISTS SocietesNomsAjout AFTER INSERT ON Societes BEGIN ") +
          kEcrireNouveau + QStringLiteral("END"),
      QStringLiteral("CREATE TRIGGER IF NOT EXISTS SocietesNomsModification "
                     "AFTER UPDATE OF Num, RaisonSociale, MaisonMere ON Societes BEGIN "
                     "DELETE FROM SocietesNoms WHERE rowid = old.Num; ") +
          kEcrireNouveau + QStringLiteral("END"),
      QStringLiteral("CREATE TRIGGER IF NOT EXISTS SocietesNomsSuppression AFTER DELETE ON Societes BEGIN "
                     "DELETE FROM SocietesNoms WHERE rowid = old.Num; END"),
  };
  return instructions;
}

bool Installer(Base& base) {
  const ValeurLue present = base.Valeur(
      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'SocietesNoms'"));
  if (present.Echec()) return false;
  if (present.valeur.toInt() > 0) return true;
  Transaction transaction(base);
  bool ok = transaction.EstOuverte();
  for (const QString& sql : Instructions()) ok = ok && base.Executer(sql);
  ok = ok && base.Executer(kRemplir);
  return ok && transaction.Valider();
}

bool Reconstruire(Base& base) {
  Transaction transaction(base);
  return transaction.EstOuverte() && base.Executer(QStringLiteral("DELETE FROM SocietesNoms")) &&
         base.Executer(kRemplir) && transaction.Valider();
}

QString NumsContenant(Colonnes colonnes, const QString& texte, QVariantList& parametres) {
  const QString cle = CleRecherche::Replier(texte);
  // Counted in characters: a text of three UTF-16 units made of two
  // characters (one of them a surrogate pair) has no trigram either, and
  // the index would find nothing where the scan finds the companies.
  if (Caracteres(cle) < kLongueurMinimale) return QString();
  if (colonnes == Colonnes::NomEtMaisonMere) return NomOuMaisonMere(cle, parametres);
  return Colonne(QStringLiteral("Nom"), cle, parametres);
}

}  // namespace IndexNomsSocietes
