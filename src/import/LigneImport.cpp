/*
 * Holds one table row in memory as parallel lists of names, values and change flags, with an index
 * from lower-case name to position. The row starts from Vierge or Lire, is altered by Definir or
 * Ecrire, and Enregistrer then sends the flagged columns as an INSERT or an UPDATE. A new column
 * must enter the three lists and the index together.
 */
#include "import/LigneImport.h"

namespace Reprise {

LigneImport LigneImport::Vierge(const QString& table, const QList<LignesVierges::Colonne>& colonnes) {
  LigneImport ligne;
  ligne.m_table = table;
  for (const LignesVierges::Colonne& c : colonnes) {
    ligne.m_index.insert(c.nom.toLower(), static_cast<int>(ligne.m_noms.size()));
    ligne.m_noms << c.nom;
    ligne.m_valeurs << c.vierge;
    // Flagged from the start so that the INSERT also carries the blank values nobody overwrites.
    ligne.m_changees << true;
  }
  return ligne;
}

std::optional<LigneImport> LigneImport::Lire(Base& base, const QString& table, qint64 num) {
  Enregistrements lu = base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM %1 WHERE Num = ?").arg(table), {num});
  if (!lu.EstOuvert() || lu.EstFin()) return std::nullopt;
  LigneImport ligne;
  ligne.m_table = table;
  ligne.m_num = num;
  for (int i = 0; i < lu.NombreChamps(); ++i) {
    const QString nom = lu.NomChamp(i);
    // Num goes to m_num alone, so a row read back does not carry its key among its columns.
    if (nom.compare(u"Num", Qt::CaseInsensitive) == 0) continue;
    ligne.m_index.insert(nom.toLower(), static_cast<int>(ligne.m_noms.size()));
    ligne.m_noms << nom;
    ligne.m_valeurs << lu.Champ(i);
    ligne.m_changees << false;
  }
  return ligne;
}

int LigneImport::Index(const QString& colonne) const { return m_index.value(colonne.toLower(), -1); }

QVariant LigneImport::Valeur(const QString& colonne) const {
  const int i = Index(colonne);
  return i < 0 ? QVariant() : m_valeurs.at(i);
}

bool LigneImport::EstNul(const QString& colonne) const {
  const int i = Index(colonne);
  return i < 0 || m_valeurs.at(i).isNull();
}

void LigneImport::Definir(const QString& colonne, const QVariant& valeur) {
  int i = Index(colonne);
  // Unlike Ecrire, which refuses an unknown column, this one adds it.
  if (i < 0) {
    i = static_cast<int>(m_noms.size());
    m_index.insert(colonne.toLower(), i);
    m_noms << colonne;
    m_valeurs << QVariant();
    m_changees << false;
  }
  m_valeurs[i] = valeur;
  m_changees[i] = true;
}

bool LigneImport::Ecrire(const ValeursColonnes& valeurs, const QString& colonne, const QString& texte,
                         RegleEcriture regle, DateTableur tableur) {
  const int i = Index(colonne);
  if (i < 0) return false;
  if (regle == RegleEcriture::Creation) {
    // On creation a null column stays null and a text column already filled keeps its text; a
    // non-null column of another kind is overwritten.
    if (m_valeurs.at(i).isNull()) return false;
    if (valeurs.EstTexte(colonne) && !m_valeurs.at(i).toString().isEmpty()) return false;
  }
  const std::optional<QVariant> valeur = valeurs.Valeur(colonne, texte, tableur);
  if (!valeur) return false;
  m_valeurs[i] = *valeur;
  m_changees[i] = true;
  return true;
}

std::optional<qint64> LigneImport::Enregistrer(Base& base) {
  QStringList noms;
  QVariantList parametres;
  for (int i = 0; i < m_noms.size(); ++i) {
    if (!m_changees.at(i)) continue;
    noms << m_noms.at(i);
    parametres << m_valeurs.at(i);
  }
  if (Nouvelle()) {
    if (noms.isEmpty()) return std::nullopt;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_table, noms.join(QStringLiteral(", ")),
                                 QStringList(noms.size(), QStringLiteral("?")).join(u','));
    if (!base.Executer(sql, parametres)) return std::nullopt;
    m_num = base.DernierNum();
  } else if (!noms.isEmpty()) {
    parametres << m_num;
    // Columns Nom and Ville give "SET Nom = ?, Ville = ? WHERE Num = ?", hence m_num last among
    // the parameters.
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE Num = ?").arg(m_table, noms.join(QStringLiteral(" = ?, ")));
    // A failure returns before the flags are cleared, so a later call sends the same columns
    // again.
    if (!base.Executer(sql, parametres) || base.LignesModifiees() != 1) return std::nullopt;
  }
  for (bool& changee : m_changees) changee = false;
  return m_num;
}

}  // namespace Reprise
