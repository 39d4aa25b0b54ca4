/*
 * Holds one program-wide callback and calls it afresh at each Lire, so the ticks are never cached
 * here.
 */
#include "reporting/ActionsCochees.h"

namespace ActionsCochees {

namespace {
Fournisseur& Courant() {
  static Fournisseur fournisseur;
  return fournisseur;
}
}  // namespace

void Definir(Fournisseur fournisseur) { Courant() = std::move(fournisseur); }

QStringList Lire() { return Courant() ? Courant()() : QStringList(); }

}  // namespace ActionsCochees
