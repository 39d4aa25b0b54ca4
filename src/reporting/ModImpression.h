#pragma once
// Print-outs of the program as HTML pages of the temporary folder.

#include <QString>

// Runs the query on the shared database and writes its rows as an HTML
// table page headed by the translated title into the temporary folder, then
// hands the page to the desktop's opener. A user of a service sees in a
// query on the companies table only the companies he may see. The path of the page, empty when
// none was written (the reason is shown to the user).
QString ImprimerResultat(const QString& titre, const QString& requete);
