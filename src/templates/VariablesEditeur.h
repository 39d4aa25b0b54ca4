#pragma once
// The variable list of the template editor: the search that rebuilds the
// shown list from the full catalogue, and the insertion of an item's token
// into the editor that is shown (the HTML page, the word-processor document
// or the SMS box).

#include <QString>
#include <QStringList>

class HoteEditeurHtml;
class SurfaceModeleTx;
class VueEditeurModeles;

namespace VariablesEditeur {

// Words that keep a variable out of every search result, compared with
// letter case over the whole item (label and token).
inline const QStringList MotsCaches = {QStringLiteral("CV"), QStringLiteral("CANDIDAT"), QStringLiteral("POURVOIR"),
                                       QStringLiteral("CROISEES"), QStringLiteral("AO")};

// The shown list for a search text: every heading and blank of the
// catalogue, then one more blank, and the variables whose text holds the
// search (letter case ignored) and none of the hidden words; then the
// groups left without variables are taken out with their blanks.
QStringList Rechercher(const QStringList& catalogue, const QString& recherche);

// ListeVariables_DblClick: the token of the item (from its first "#") into
// the editor of typeEditeur. Headings and blanks insert nothing; errors are
// ignored. Answers whether something was handed to an editor.
bool Inserer(const QString& item, int typeEditeur, HoteEditeurHtml& hote, SurfaceModeleTx& tx, VueEditeurModeles& vue);

}  // namespace VariablesEditeur
