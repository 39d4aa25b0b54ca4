#pragma once
// Export of a list to a semicolon-separated file opened in the workstation's
// spreadsheet.

#include <QString>
#include <QVariantList>
#include <functional>

// Writes every row of the query to %TEMP%/Brennix.csv (Brennix2.csv while the
// first is held open) and opens it with the desktop's program for CSV files.
// Needs right 5 ("Export des données").
void ExporterCSV(const QString& requete);
// The same with values bound to the query's "?" marks.
void ExporterCSV(const QString& requete, const QVariantList& parametres);

// The display form of telephone numbers in exports, provided by the
// telephone module; without one, numbers are written as stored.
void DefinirFormateurTelephone(std::function<QString(const QString&)> formateur);
