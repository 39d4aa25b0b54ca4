#pragma once
// Print-outs as HTML pages of the temporary folder, handed to the desktop's
// program for HTML, which prints them. For now each page is a plain table.

#include <QString>

// The companies the clause selects (" where ..." or empty), with the title
// above them; false, after telling the user, when they cannot be read.
bool ImprimerListeSocietes(const QString& titre, const QString& clause);
// The dossier of one company: its card and its contacts.
bool ImprimerDossierSociete(int numSoc);
// The sheet of one event.
bool ImprimerEvt(int numEvt);
