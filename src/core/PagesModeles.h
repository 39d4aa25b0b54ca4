#pragma once
// The program's own pages, editor.html (the HTML editing page) and
// DHTML.html (the view of a merged form), kept in the program's resources.

#include <QString>

class QObject;

namespace PagesModeles {

// The page of that name in the program folder when it is there, else a copy
// of the program's own page in the private temporary folder; "" when neither
// exists or that folder is refused.
QString Chemin(const QString& nom);
// The program's own text of the page.
QByteArray Contenu(const QString& nom);

// A mail shown in the composer's message view: the view loads DHTML.html,
// which shows email.html beside it, both in the private temporary folder
// (Chemins::DossierTemporairePrive). These are
// the only writers of the two pages, so that every view that shows a mail
// finds both written, in the same encoding.

// Path of the page of that name beside email.html.
QString CheminPageMessage(const QString& nom);
// Writes DHTML.html (the program's own page) when it is missing or
// differs; its path, "" when it cannot be written.
QString EcrirePageVueMessage();
// Replaces email.html whole: UTF-8 behind a byte order mark, from which the
// view reads its encoding. False when it cannot be written.
bool EcrirePageEmail(const QString& html);
// Writes both pages, then points the view (its property "url") at
// DHTML.html. False, the view left as it was and one line in the error log
// naming the page, when a page cannot be written.
bool MontrerDansVueMessage(QObject* vue, const QString& html);

}  // namespace PagesModeles
