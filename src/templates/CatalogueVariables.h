#pragma once
// The catalogue of merge variables that the template editor offers: items of
// a list, each a variable (its label, TAB characters, then its token
// "#name#"), a group header (a TAB then the title in capitals) or an empty
// separator.

#include <QString>
#include <QStringList>

namespace CatalogueVariables {

// The short list the editor shows at design time (ListeVariables): 82 items.
const QStringList& ListeCourte();
// The full list the search works on (SaveListVar): 222 items.
const QStringList& ListeComplete();
// The shown list once the editor has loaded: the short list with the 54
// per-line financial variables after each item holding "Objet du document
// financier".
QStringList CompleterListe(const QStringList& liste);

// The token of an item: its text from its first hash sign to its end; empty
// for headers and separators.
QString Jeton(const QString& item);
bool EstEntete(const QString& item);

}  // namespace CatalogueVariables
