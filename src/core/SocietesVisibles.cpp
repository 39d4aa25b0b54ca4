/*
 * Narrows the companies a connection's queries see, through an SQL function and a temporary view
 * that calls it. SQLite looks for an unqualified table name in temp before main, so Societes then
 * means the view, while main.Societes still reaches the table.
 */
#include "core/SocietesVisibles.h"

#include "core/Base.h"
#include "core/Droits.h"
#include "core/Principale.h"

#include <sqlite3.h>

namespace {

void ProprietaireVisible(sqlite3_context* contexte, int, sqlite3_value** valeurs) {
  const auto* visibles = static_cast<const QSet<QString>*>(sqlite3_user_data(contexte));
  const auto* texte = reinterpret_cast<const char*>(sqlite3_value_text(valeurs[0]));
  sqlite3_result_int(contexte, visibles->contains(QString::fromUtf8(texte ? texte : "")) ? 1 : 0);
}

}  // namespace

SocietesVisibles::SocietesVisibles(Base& base) : m_base(base) {
  if (Principale::MonService().isEmpty()) return;
  for (Enregistrements e = base.OuvrirEnregistrements(
           QStringLiteral("SELECT DISTINCT IFNULL(Proprietaire, '') AS P FROM main.Societes"));
       !e.EstFin(); e.Suivant()) {
    const QString proprietaire = e.Texte(QStringLiteral("P"));
    if (DroitModifSociete(proprietaire)) m_visibles.insert(proprietaire);
  }
  // SQLite keeps the address of m_visibles, not a copy. The set is filled before this call and not
  // changed after it, as the deterministic flag requires.
  sqlite3_create_function_v2(base.Poignee(), "ProprietaireVisible", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                             &m_visibles,
                             &ProprietaireVisible, nullptr, nullptr, nullptr);
  m_active = base.Executer(QStringLiteral("CREATE TEMP VIEW Societes AS SELECT * FROM main.Societes "
                                          "WHERE ProprietaireVisible(IFNULL(Proprietaire, ''))"));
}

SocietesVisibles::~SocietesVisibles() {
  if (!m_active) return;
  (void)m_base.Executer(QStringLiteral("DROP VIEW IF EXISTS temp.Societes"));
  // Null callbacks remove the function, after the view that calls it and before the set it points
  // to is destroyed.
  sqlite3_create_function_v2(m_base.Poignee(), "ProprietaireVisible", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
}
