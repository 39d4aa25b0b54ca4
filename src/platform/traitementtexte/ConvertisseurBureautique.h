#pragma once
// Conversion of office documents (DOC, DOCX, RTF, ODT) through the office
// suite run without a window: soffice --headless --convert-to. Each run uses
// a private profile folder, so that a suite the user has open does not take
// the job over, and its own output folder. The caller waits, the interface
// keeps running, and a run that does not end in time is stopped.

#include <QString>

#include <optional>
#include <QStringList>

namespace ConvertisseurBureautique {

struct Resultat {
  bool reussi = false;
  QString fichier;  // the converted file
  QString erreur;   // French, for the user
};

// Converts fichier into format (the suite's name: "rtf", "docx:MS Word 2007
// XML", "pdf"...) in dossierSortie. variables ("NOM=valeur") are added to
// the suite's own environment. A sheet export names its file after the
// sheet ("<name>-<sheet>.csv"): the one file of that extension the run
// wrote in dossierSortie is then the result.
Resultat Convertir(const QString& fichier, const QString& format, const QString& dossierSortie,
                   int delaiMs = 60000, const QStringList& variables = {});

// The suite's program; empty when it is not installed.
// Tests: the program to run in place of the one found on this computer; an
// empty text stands for a computer without the suite.
inline std::optional<QString> s_programme;

QString Programme();

// The arguments of one run (without the program).
QStringList Arguments(const QString& fichier, const QString& format, const QString& dossierSortie,
                      const QString& profil);

}  // namespace ConvertisseurBureautique
