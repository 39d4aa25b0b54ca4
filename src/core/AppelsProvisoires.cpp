/*
 * Keeps the noted calls in one list shared by the whole process until Oublier empties it.
 */
#include "core/AppelsProvisoires.h"

namespace AppelsProvisoires {

namespace {
QStringList& Appels() {
  static QStringList appels;
  return appels;
}
}  // namespace

void Noter(const QString& appel) { Appels().append(appel); }
QStringList Liste() { return Appels(); }
void Oublier() { Appels().clear(); }

}  // namespace AppelsProvisoires
