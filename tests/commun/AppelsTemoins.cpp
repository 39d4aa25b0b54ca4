/*
 * Keeps the noted calls and one optional listener for the whole process; Oublier empties the calls
 * but leaves the listener installed.
 */
#include "AppelsTemoins.h"

namespace AppelsTemoins {

namespace {
QStringList& Appels() {
  static QStringList appels;
  return appels;
}
std::function<void(const QString&)>& Ecouteur() {
  static std::function<void(const QString&)> ecouteur;
  return ecouteur;
}
}  // namespace

void Noter(const QString& appel) {
  Appels().append(appel);
  // The listener runs after the append, so Liste() called from it already holds this call.
  if (Ecouteur()) Ecouteur()(appel);
}
void Ecouter(std::function<void(const QString&)> ecouteur) { Ecouteur() = std::move(ecouteur); }
QStringList Liste() { return Appels(); }
void Oublier() { Appels().clear(); }

}  // namespace AppelsTemoins
