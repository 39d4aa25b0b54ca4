#pragma once
// The program's own pages, editor.html (the HTML editing page) and
// DHTML.html (the view of a merged form), kept in the program's resources.

#include <QString>

namespace PagesModeles {

// The page of that name in the program folder when it is there, else a copy
// of the program's own page in the temporary folder; "" when neither exists.
QString Chemin(const QString& nom);
// The program's own text of the page.
QByteArray Contenu(const QString& nom);

}  // namespace PagesModeles
