#pragma once
// Print-outs of the program as HTML pages of the temporary folder, handed to
// the desktop's program for HTML, which prints them. For now each page is a
// plain table. A user of a service sees, in a query on the companies table,
// only the companies he may see.

#include <QString>
#include <QVariantList>

// Runs the query on the shared database and writes its rows, under their
// column names, as a page headed by the translated title. The path of the
// page, empty when none was written (the reason is shown to the user).
QString ImprimerResultat(const QString& titre, const QString& requete);
// The same with values bound to the query's "?" marks.
QString ImprimerResultat(const QString& titre, const QString& requete, const QVariantList& parametres);
// The companies the clause selects (" where ..." or empty), with the title
// above them; false, after telling the user, when they cannot be read.
bool ImprimerListeSocietes(const QString& titre, const QString& clause);
// The dossier of one company: its card and its contacts.
bool ImprimerDossierSociete(int numSoc);
// The sheet of one event.
bool ImprimerEvt(int numEvt);
