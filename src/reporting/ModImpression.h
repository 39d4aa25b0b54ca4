#pragma once
// The program's printed documents about query results and companies, each an
// HTML page of the private temporary folder shown in the print preview over
// the main window: the result table of any query (PageResultat.h), the
// company list and a company's dossier (PagesSocietes.h). A page not ready
// in time shows "Problème durant la constitution du fichier à imprimer".
// The event documents are in ImprimerActions.h.

#include <QString>
#include <QVariantList>

// Runs the query on the shared connection, the values bound to its "?"
// marks, and writes its result page to TempQuorvel.html under the
// translated title (which may hold markup: callers escape what they take
// from the data). A user of a service reads only the companies he may see,
// wherever the query reads the companies table. A title holding "REPORTING"
// (any case) writes the page without preview (the report screen shows it);
// one holding "Nombre d'actions" keeps the rows whose event type is ticked
// on the statistics screen. The page's path, empty when none was written.
QString ImprimerResultat(const QString& titre, const QString& requete, const QVariantList& parametres = {});

// The same page from rows already read (the report screen's user SQL, run
// by RequeteUtilisateur); a failed run writes its message as the error line.
struct ResultatRequete;
QString ImprimerResultat(const QString& titre, const ResultatRequete& resultat);

// The companies of the clause (SelectionListeSocietes), the title under the
// heading "Liste des sociétés", in Brennix.html (or Brennix2.html...). False,
// after "Problème durant la constitution du fichier à imprimer", when they
// cannot be read or the page was not shown.
bool ImprimerListeSocietes(const QString& titre, const QString& clause);

// The dossier of one company in TempQuorvel.html; an unknown number gives
// an empty page.
bool ImprimerDossierSociete(int numSoc);
