#pragma once
// Export of a list to a semicolon-separated file opened in the workstation's
// spreadsheet.

#include <QString>
#include <QVariantList>
#include <functional>

// Writes every row of the query to %TEMP%/Brennix.csv (Brennix2.csv while the
// first is held open) and opens it with the desktop's program for CSV files.
// Needs right 5 ("Export des données"). Values from outside the code enter
// the query as bound parameters.
void ExporterCSV(const QString& requete, const QVariantList& parametres = {});

// The same file from the rows of a user's report, run by RequeteUtilisateur
// (read-only, with the export's defaults of the parameter). The right is
// checked before the report runs.
struct DemandeRequete;
void ExporterCSV(const DemandeRequete& demande);

// The display form of telephone numbers in exports, provided by the
// telephone module; without one, numbers are written as stored.
void DefinirFormateurTelephone(std::function<QString(const QString&)> formateur);
