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
  if (cle.size() < kLongueurMinimale) return QString();
  QString sql = Colonne(QStringLiteral("Nom"), cle, parametres);
  if (colonnes == Colonnes::NomEtMaisonMere)
    sql += QStringLiteral(" UNION ") + Colonne(QStringLiteral("MaisonMere"), cle, parametres);
  return sql;
}

}  // namespace IndexNomsSocietes
