/*
 * Answers the time from one optional shared instant: once Fixer sets it, every read here returns
 * that same instant, which does not advance, until Liberer clears it and the system clock answers
 * again.
 */
#include "core/Horloge.h"

#include <optional>

namespace Horloge {

namespace {
std::optional<QDateTime>& InstantFixe() {
  static std::optional<QDateTime> instant;
  return instant;
}
}  // namespace

QDateTime Maintenant() {
  if (InstantFixe()) return *InstantFixe();
  return QDateTime::currentDateTime();
}

QDate Aujourdhui() { return Maintenant().date(); }

void Fixer(const QDateTime& instant) { InstantFixe() = instant; }
void Liberer() { InstantFixe().reset(); }

QString TexteBase(const QDateTime& instant) {
  return instant.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString MaintenantTexteBase() { return TexteBase(Maintenant()); }

}  // namespace Horloge
