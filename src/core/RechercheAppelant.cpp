/*
 * Finds the owners of a number in two steps: SQL narrows the rows by their last digits, then
 * FormaterNumero puts each candidate in its comparison form, which must equal the caller's.
 * Contacts and Societes go through the same steps and add to one list.
 */
#include "core/RechercheAppelant.h"

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Schema.h"
#include "core/ModTelephone.h"

namespace {

// Rows whose first or second number column ends with either fragment; the
// index of the columns' last four digits (blanks removed) finds them.
QString Preselection(const QString& cle, const QString& table, const QString& premiere, const QString& seconde) {
  // The two lengths match the two spellings: "5678" is the last 4 characters, "56 78" the last 5.
  // ?3 is compared with the expression from Schema::FinNumero.
  auto finit = [](const QString& colonne) {
    return QStringLiteral("(%1 = ?3 AND (substr(%2, -4) = ?1 OR substr(%2, -5) = ?2))").arg(Schema::FinNumero(colonne), colonne);
  };
  return QStringLiteral("SELECT %1 AS Cle, %3 AS Premier, %4 AS Second FROM %2 WHERE %5 OR %6")
      .arg(cle, table, premiere, seconde, finit(premiere), finit(seconde));
}

}  // namespace

QString RechercherAppelant(const QString& numero, const QString& paysCourant, const QLocale& langueSysteme) {
  auto international = [&](const QString& n) {
    return FormaterNumero(n, FormeNumero::Comparaison, paysCourant, langueSysteme);
  };
  const QString cherche = international(numero);
  // The length tested is that of the comparison form, not of the number received; it also ensures
  // that four characters exist for the fragments.
  if (cherche.size() <= 6) return QString();
  auto base = OuvrirBase();
  if (!base) return QString();
  const QString fin = cherche.right(4);
  // Bound in order as ?1, ?2 and ?3: "5678", "56 78", "5678".
  const QVariantList fragments{fin, QString(fin.left(2) + u' ' + fin.right(2)), fin};
  QString resultat;
  auto ajouter = [&](const QString& sql) {
    for (Enregistrements e = base->OuvrirEnregistrements(sql, fragments); !e.EstFin(); e.Suivant()) {
      // Unrelated numbers can share their last four digits, so the whole forms decide. A row
      // matching in both columns still adds its key once.
      if (international(e.Texte(QStringLiteral("Premier"))) == cherche ||
          international(e.Texte(QStringLiteral("Second"))) == cherche)
        resultat += QString::number(e.Entier(QStringLiteral("Cle"))) + u',';
    }
  };
  ajouter(Preselection(QStringLiteral("NumSoc"), QStringLiteral("Contacts"), QStringLiteral("Telephone"),
                       QStringLiteral("Mobile")));
  ajouter(Preselection(QStringLiteral("Num"), QStringLiteral("Societes"), QStringLiteral("Telephone"),
                       QStringLiteral("Fax")));
  return resultat;
}

QString RechercherAppelant(const QString& numero) {
  const QString pays = Contexte::Societe().Pays();
  return RechercherAppelant(numero, pays, QLocale::system());
}
