#pragma once
// The folded key a name is searched by: lower case, letters without their
// accents ("é", "É" and "e" alike, "œ" as "oe", "ß" as "ss", and the letters
// without a decomposition as the import's keys fold them: "ø" as "o", "ł"
// as "l", "đ" as "d"), apostrophes as blanks, so
// that whatever a name holds, the text that names it finds it. Every
// connection knows it as the SQL function CleRecherche(texte), which the
// indexes of the searched names are made on: the engine keeps them up to
// date on every write. Changing the folding means rebuilding those indexes
// (REINDEX), since each holds the keys of the folding it was made with: a
// step of core/Schema does it for the files made before.

#include <QString>
#include <QVariantList>

struct sqlite3;

namespace CleRecherche {

// The folded key of a column in SQL; a look-up must write it exactly so for
// its index to be used.
QString Sql(const QString& colonne);

// The same key of a text.
QString Replier(const QString& texte);

// A condition on the folded key of colonne for the texts that begin with
// debut (folded here), walking its index; the bounds go into parametres.
QString Debut(const QString& colonne, const QString& debut, QVariantList& parametres);

// Declares the SQL function on the connection; false when the engine refuses.
bool Declarer(sqlite3* db);

}  // namespace CleRecherche
