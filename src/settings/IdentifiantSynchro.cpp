/*
 * Decides whether a change of identifier calls for a reset, and carries the reset out over a fixed
 * list of tables in a single transaction.
 */
#include "settings/IdentifiantSynchro.h"

#include "core/Base.h"

namespace IdentifiantSynchro {

// The comparison is exact: "A1" to "a1" or to "" gives true, "" to "A1" gives false.
bool AReinitialiser(const QString& initial, const QString& nouveau) { return !initial.isEmpty() && initial != nouveau; }

QStringList Tables() {
  return {QStringLiteral("Societes"),     QStringLiteral("Campagnes"), QStringLiteral("Evenements"),
          QStringLiteral("Messages"),     QStringLiteral("Contacts"),  QStringLiteral("Articles"),
          QStringLiteral("Utilisateurs"), QStringLiteral("Finance"),   QStringLiteral("Modeles"),
          QStringLiteral("Liens"),        QStringLiteral("Processus"), QStringLiteral("Requetes")};
}

bool ReinitialiserNumDist(Base& base) {
  const QStringList presentes = base.Tables();
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return false;
  for (const QString& table : Tables()) {
    // The names come from the fixed list above, checked against the file's.
    if (!presentes.contains(table, Qt::CaseInsensitive)) continue;
    // Leaving before Valider commits nothing, so the tables already updated in this loop keep
    // their old NumDist.
    if (!base.Executer(QStringLiteral("UPDATE %1 SET NumDist = 0").arg(table))) return false;
  }
  return transaction.Valider();
}

}  // namespace IdentifiantSynchro
