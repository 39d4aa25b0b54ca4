#pragma once
// One row of Societes or Contacts as an import writer builds it: a new row
// blanked (LignesVierges) or an existing row read whole, its columns set one
// by one under the write rule of the step, then inserted or saved in one
// statement. A value the column refuses (ValeursColonnes) is not written.

#include "core/Base.h"
#include "import/LignesVierges.h"
#include "import/ValeursColonnes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Reprise {

// Creation: a text column only while it holds the empty text, any other
// column always, a column without any value (null) never. Update: always,
// the empty text included (a number or date column refuses it).
enum class RegleEcriture { Creation, MiseAJour };

class LigneImport {
 public:
  // A new row of the table's blank values (LignesVierges::ColonnesVierges).
  static LigneImport Vierge(const QString& table, const QList<LignesVierges::Colonne>& colonnes);
  // The existing row of key num; nothing when it cannot be read or is gone.
  static std::optional<LigneImport> Lire(Base& base, const QString& table, qint64 num);

  bool Nouvelle() const { return m_num == 0; }
  qint64 Num() const { return m_num; }
  const QStringList& Colonnes() const { return m_noms; }

  QVariant Valeur(const QString& colonne) const;
  QString Texte(const QString& colonne) const { return Valeur(colonne).toString(); }
  bool EstNul(const QString& colonne) const;
  // Sets the column whatever it holds (the writers' own rules).
  void Definir(const QString& colonne, const QVariant& valeur);
  // The imported text into the column under the rule, through what the
  // column accepts; false when nothing was written.
  bool Ecrire(const ValeursColonnes& valeurs, const QString& colonne, const QString& texte, RegleEcriture regle,
              DateTableur tableur = DateTableur::Refusee);

  // Inserts a new row (its key from the database) or saves the changed
  // columns of an existing one. The key, nothing on failure.
  std::optional<qint64> Enregistrer(Base& base);

 private:
  int Index(const QString& colonne) const;

  QString m_table;
  qint64 m_num = 0;
  QStringList m_noms;
  QVariantList m_valeurs;
  QList<bool> m_changees;
  QHash<QString, int> m_index;  // lower-case name
};

}  // namespace Reprise
