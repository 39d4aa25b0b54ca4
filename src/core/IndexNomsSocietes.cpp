#include "core/IndexNomsSocietes.h"

#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/TraitementChaines.h"

namespace IndexNomsSocietes {

namespace {

const QString kRemplir = QStringLiteral(
    "INSERT INTO SocietesNoms (rowid, Nom, MaisonMere) "
    "SELECT Num, CleRecherche(RaisonSociale), CleRecherche(MaisonMere) FROM Societes");

// The keys of a company's new values.
const QString kEcrireNouveau = QStringLiteral(
    "INSERT INTO SocietesNoms (rowid, Nom, MaisonMere) "
    "VALUES (new.Num, CleRecherche(new.RaisonSociale), CleRecherche(new.MaisonMere)); ");

// A new company's keys are written without deleting first: a company
// written again under its Num (INSERT OR REPLACE, whose deletion fires no
// trigger) hands its conflict policy down to this INSERT, which then
// replaces the Num's keys itself.
const QString kAjout = QStringLiteral("CREATE TRIGGER IF NOT EXISTS SocietesNomsAjout AFTER INSERT ON Societes BEGIN ") +
                       kEcrireNouveau + QStringLiteral("END");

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
      kAjout,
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

bool AjouterSansSuppression(Base& base) {
  return base.Executer(QStringLiteral("DROP TRIGGER IF EXISTS SocietesNomsAjout")) && base.Executer(kAjout);
}

TransactionGroupee::TransactionGroupee(Base& base) : m_base(base) {
  if (!base.Debuter()) return;
  m_niveau = base.Profondeur();
  m_ouverte = true;
  // Every company added from here has a greater Num (AUTOINCREMENT, and no
  // other workstation writes while this transaction holds the file).
  const ValeurLue dernier = base.Valeur(QStringLiteral("SELECT coalesce(max(Num), 0) FROM Societes"));
  if (dernier.Echec() || !base.Executer(QStringLiteral("DROP TRIGGER IF EXISTS SocietesNomsAjout"))) {
    Abandonner();
    return;
  }
  m_depuis = dernier.valeur.toLongLong();
}

TransactionGroupee::~TransactionGroupee() { Abandonner(); }

void TransactionGroupee::Abandonner() {
  if (!m_ouverte) return;
  m_ouverte = false;
  // The savepoints still open inside it go with it.
  while (m_base.Profondeur() >= m_niveau) {
    if (!m_base.Annuler()) break;
  }
}

bool TransactionGroupee::Valider() {
  if (!m_ouverte) return false;
  // OR REPLACE: a company added and renamed in the transaction has its keys
  // already, written by the update trigger.
  const bool ecrit =
      m_base.Profondeur() == m_niveau &&
      m_base.Executer(QStringLiteral("INSERT OR REPLACE INTO SocietesNoms (rowid, Nom, MaisonMere) "
                                     "SELECT Num, CleRecherche(RaisonSociale), CleRecherche(MaisonMere) FROM Societes "
                                     "WHERE Num > ?"),
                      {m_depuis}) &&
      m_base.Executer(kAjout);
  if (!ecrit) {
    Abandonner();
    return false;
  }
  m_ouverte = false;
  if (m_base.Valider()) return true;
  // A COMMIT refused ends the transaction itself; a RELEASE refused leaves
  // the savepoint, which goes here.
  if (m_base.Profondeur() >= m_niveau) {
    m_ouverte = true;
    Abandonner();
  }
  return false;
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
