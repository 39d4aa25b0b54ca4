#pragma once
// The pictures of the install folder's Images folder, rendered there from
// the SVG sources of resources/Images, for every screen.

#include <QPixmap>
#include <QString>

namespace Controles {

// A picture of the install folder's Images folder, by its file name
// ("Question.png"); at a screen ratio other than 1 the "-120" twin, drawn at
// the same logical size. Null when the file is missing.
QPixmap Image(const QString& nom);
// The file Image reads for that name at the current screen ratio
// ("Question-120.png" at 120 dots per inch).
QString NomDuJeu(const QString& nom);

}  // namespace Controles
