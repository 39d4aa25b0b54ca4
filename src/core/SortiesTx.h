#pragma once
// The output of a word-processor document that screens of other folders
// use, provided by the template store when it registers: saving in a stream
// format (12 PDF through the paginator, 13 DOCX...), the page count, the
// printing of every page on a printer and the print preview window. Without
// a provider nothing is written, printed or shown and every call says so.

#include <QString>
#include <functional>

class DocumentTx;
class QPrinter;

namespace SortiesTx {

struct Operations {
  std::function<bool(DocumentTx& document, const QString& fichier, int format)> enregistrer{};
  std::function<int(const DocumentTx& document)> pages{};
  // Every page, in one job named nomDocument; false when the printer cannot
  // be painted on.
  std::function<bool(const DocumentTx& document, QPrinter& imprimante, const QString& nomDocument)> imprimer{};
  // The preview window on the document (which must outlive it or be
  // replaced), a print from it journaled for the document's company numSoc;
  // false when it does not open.
  std::function<bool(DocumentTx& document, const QString& titre, qint64 numSoc)> apercu{};
};

void Definir(Operations operations);

bool Enregistrer(DocumentTx& document, const QString& fichier, int format);
int Pages(const DocumentTx& document);
bool Imprimer(const DocumentTx& document, QPrinter& imprimante, const QString& nomDocument);
bool Apercu(DocumentTx& document, const QString& titre, qint64 numSoc);

}  // namespace SortiesTx
