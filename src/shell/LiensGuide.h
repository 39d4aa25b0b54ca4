#pragma once
// The links of the guide page: a link whose address ends with "#" and a
// code longer than 5 characters opens a screen of the program (then the
// home screen closes); "rJX" imports the sample file of the installation;
// other codes are anchors inside the page.

#include <QString>
#include <optional>

namespace LiensGuide {

// The text after the first "#" of the address; nothing without one.
std::optional<QString> Code(const QString& adresse);

enum class Action { OuvrirEcran, ImporterExemple, Aucune };
Action ActionDuCode(const QString& code);

// Brings forward the screen a code names and prepares it; nothing for a
// code it does not know.
void OuvrirEcran(const QString& code);

// The CSV import screen reads the sample file, analyses it and integrates
// it, pauseMs apart (the program's events running meanwhile).
void ImporterExemple(int pauseMs = 1000);

// The sample file of the installation.
QString FichierExemple();

}  // namespace LiensGuide
