#pragma once
// The trace of the background work, %TEMP%/SuiviProcessBX.txt: step lines of
// the date, a blank, the time and a step text that begins with " : ".

#include <QString>

namespace TraceProcessus {

QString Fichier();
// "19/12/2026 10:00:00" + etape, at the time of the one clock.
QString Ligne(const QString& etape);
// Appends a step line (mode 1) or starts the file anew with it (mode 0).
void Ecrire(const QString& texte, int mode = 1);
void AjouterEtape(const QString& etape);

}  // namespace TraceProcessus
