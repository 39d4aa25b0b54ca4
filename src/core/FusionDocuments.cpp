/*
 * Each merge, and the field fill, is held as a replaceable std::function and reached through plain
 * functions, so callers need not know who supplies it. A Definir call moves its provider into the
 * slot in place of the previous one. The Fusionner calls forward to the slot, or return their
 * input when it is empty.
 */
#include "core/FusionDocuments.h"

namespace FusionDocuments {

namespace {
// A function-local static is built on first use, so the slot exists even if a provider registers
// during static initialization.
Fusion& Texte() {
  static Fusion fusion;
  return fusion;
}
Fusion& Html() {
  static Fusion fusion;
  return fusion;
}
Fusion& Rtf() {
  static Fusion fusion;
  return fusion;
}
Variable& RemplissageVariable() {
  static Variable variable;
  return variable;
}
}  // namespace

void DefinirFusionTexte(Fusion fusion) { Texte() = std::move(fusion); }
void DefinirFusionHtml(Fusion fusion) { Html() = std::move(fusion); }
void DefinirFusionRtf(Fusion fusion) { Rtf() = std::move(fusion); }

QString FusionnerTexte(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  return Texte() ? Texte()(texte, numSoc, numContact, numFinance) : texte;
}

QString FusionnerHtml(const QString& html, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  return Html() ? Html()(html, numSoc, numContact, numFinance) : html;
}

QString FusionnerRtf(const QString& rtf, qint32 numSoc, qint32 numContact, qint32 numFinance) {
  return Rtf() ? Rtf()(rtf, numSoc, numContact, numFinance) : rtf;
}

void DefinirRemplissageVariable(Variable variable) { RemplissageVariable() = std::move(variable); }

void DefinirVariable(DocumentTx& document, const QString& nom, const QString& valeur) {
  if (RemplissageVariable()) RemplissageVariable()(document, nom, valeur);
}

}  // namespace FusionDocuments
