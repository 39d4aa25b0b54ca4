#pragma once
// Printing an HTML page, in one place: the period print of invoices hands
// each merged page here. The HTML print layer of core takes this over when
// it exists; until then a text document prints the page (no page load to
// wait for).

#include <QString>

class QPrinter;

// The HTML file, as one job named nomDocument; false when the file cannot
// be read or the printer cannot be painted on.
bool ImprimerPageHtml(const QString& fichierHtml, QPrinter& imprimante, const QString& nomDocument);
