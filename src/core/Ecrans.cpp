/*
 * Forwards screen requests by name to one shared registry; without it, the bool functions answer
 * false and the others do nothing.
 */
#include "core/Ecrans.h"

namespace Ecrans {

namespace {
Registre*& Courant() {
  static Registre* registre = nullptr;
  return registre;
}
}  // namespace

// Keeps the pointer without owning it: install nullptr before the registry is destroyed, or later
// calls would use a dead object.
void Installer(Registre* registre) { Courant() = registre; }

bool EstChargee(const QString& nom) { return Courant() && Courant()->EstChargee(nom); }

bool FormChargee(const QString& nom) { return Courant() && Courant()->FormChargee(nom); }

bool Appeler(const QString& nom, const char* methode, const QVariant& a, const QVariant& b) {
  return Courant() && Courant()->Appeler(nom, methode, a, b);
}

void Montrer(const QString& nom) {
  if (Courant()) Courant()->Montrer(nom);
}

void Cacher(const QString& nom) {
  if (Courant()) Courant()->Cacher(nom);
}

void Decharger(const QString& nom) {
  if (Courant()) Courant()->Decharger(nom);
}

}  // namespace Ecrans
