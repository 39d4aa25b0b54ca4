/*
 * Passes numbers to one replaceable formatter; while none is installed, NumeroFormate gives the
 * number back unchanged, whatever the mode.
 */
#include "core/NumerosTelephone.h"

namespace {

FormateurNumeros& Formateur() {
  static FormateurNumeros formateur;
  return formateur;
}

}  // namespace

void DefinirFormateurNumeros(FormateurNumeros formateur) { Formateur() = std::move(formateur); }

QString NumeroFormate(const QString& numero, int mode) {
  const FormateurNumeros& formateur = Formateur();
  return formateur ? formateur(numero, mode) : numero;
}
