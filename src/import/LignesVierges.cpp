/*
 * Reads a table's column names and declared types from the database and pairs each column with a
 * blank value; then builds a single INSERT from that list with the caller's values laid over the
 * blanks. The caller keeps the list and passes it back for each row, so the definition need not be
 * read again.
 */
#include "import/LignesVierges.h"

#include "core/Schema.h"

#include <QStringList>

namespace LignesVierges {

QList<Colonne> ColonnesVierges(Base& base, const QString& table, int colonnesSautees) {
  QList<Colonne> colonnes;
  Enregistrements lignes = base.OuvrirEnregistrements(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
  for (int i = 0; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant(), ++i) {
    // i also counts the columns passed over, because the skip goes by position in the table: with
    // 2, the columns at 0 and 1 are left out.
    if (i < colonnesSautees) continue;
    const QString nom = lignes.Texte(QStringLiteral("name"));
    const QString type = lignes.Texte(QStringLiteral("type")).toUpper();
    // The change date is set by whoever writes the row.
    const bool date = Schema::EstColonneDate(table, nom) && nom.compare(u"DtMAJ", Qt::CaseInsensitive) != 0;
    if (type == u"INTEGER" || type == u"REAL") colonnes.append({nom, 0});
    else if (date) colonnes.append({nom, QStringLiteral("1899-12-30 00:00:00")});
    else colonnes.append({nom, QString()});
  }
  return colonnes;
}

bool InsererVierge(Base& base, const QString& table, const QList<Colonne>& colonnes,
                   const QMap<QString, QVariant>& valeurs) {
  QStringList noms;
  QVariantList parametres;
  for (const Colonne& c : colonnes) {
    noms << c.nom;
    // The map lookup respects case, so a key must be spelled as in the table; otherwise the blank
    // is taken here and the key is added below as another column.
    parametres << valeurs.value(c.nom, c.vierge);
  }
  for (auto it = valeurs.begin(); it != valeurs.end(); ++it) {
    if (noms.contains(it.key())) continue;
    noms << it.key();
    parametres << it.value();
  }
  if (noms.isEmpty()) return false;
  return base.Executer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, noms.join(QStringLiteral(", ")), QStringList(noms.size(), QStringLiteral("?")).join(u',')),
                       parametres);
}

}  // namespace LignesVierges
