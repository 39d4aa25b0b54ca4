#pragma once
// The steps the printed documents share: the page file of the private
// temporary folder, its writing and the wait for its print preview.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace FichierImpression {

// The file the result table, the action list, the dossier and the event
// sheet share (the report screen, the composer and the spreadsheet open it
// by that name).
inline constexpr char kTempQuorvel[] = "TempQuorvel.html";

// The path of that file, its old copy deleted; empty when the private
// temporary folder is refused or the old copy cannot be deleted.
QString Preparer();
// The path to tell the user of when Preparer failed.
QString CheminAnnonce();

// Writes the lines; false, after telling the user of the path, when the file
// cannot be written.
bool Ecrire(const QString& chemin, const QStringList& lignes);
// The same with the page's bytes already made.
bool Ecrire(const QString& chemin, const QByteArray& octets);

// How a document ends when its page is not ready in time.
enum class Attente { Signalee, Silencieuse };
// Loads the page into the print layer and opens its preview over the main
// window once it is ready; false when it was not ready in time (with the
// message "Problème durant la constitution du fichier à imprimer" when
// signalee).
bool Montrer(const QString& chemin, Attente attente);

}  // namespace FichierImpression
