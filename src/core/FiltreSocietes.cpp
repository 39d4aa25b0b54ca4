/*
 * Strips a leading "where" from a filter, and puts a uniform one back for callers that need a
 * clause.
 */
#include "core/FiltreSocietes.h"

namespace FiltreSocietes {

QString Condition(const QString& filtre) {
  const QString condition = filtre.trimmed();
  static const QString kWhere = QStringLiteral("where");
  // The character after the word decides: "where(num=1)" loses it, a name such as "wherever" does
  // not.
  if (condition.startsWith(kWhere, Qt::CaseInsensitive) &&
      (condition.size() == kWhere.size() || !condition.at(kWhere.size()).isLetterOrNumber()))
    return condition.mid(kWhere.size()).trimmed();
  return condition;
}

QString Clause(const QString& filtre) {
  const QString condition = Condition(filtre);
  return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
}

}  // namespace FiltreSocietes
