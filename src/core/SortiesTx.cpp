/*
 * Forwards each document output to the functions last given to Definir, answering false or 0 where
 * one is empty.
 */
#include "core/SortiesTx.h"

namespace SortiesTx {

namespace {
// Built on first use, so Definir can already be called from another file's static initializer.
Operations& Courantes() {
  static Operations operations;
  return operations;
}
}  // namespace

void Definir(Operations operations) { Courantes() = std::move(operations); }

bool Enregistrer(DocumentTx& document, const QString& fichier, int format) {
  // Calling an empty std::function throws, hence the test first.
  return Courantes().enregistrer && Courantes().enregistrer(document, fichier, format);
}

int Pages(const DocumentTx& document) { return Courantes().pages ? Courantes().pages(document) : 0; }

bool Imprimer(const DocumentTx& document, QPrinter& imprimante, const QString& nomDocument) {
  return Courantes().imprimer && Courantes().imprimer(document, imprimante, nomDocument);
}

bool Apercu(DocumentTx& document, const QString& titre, qint64 numSoc) {
  return Courantes().apercu && Courantes().apercu(document, titre, numSoc);
}

}  // namespace SortiesTx
