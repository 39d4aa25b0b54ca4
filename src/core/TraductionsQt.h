#pragma once
// French texts for Qt's own dialogs (print, file, colour and font dialogs,
// standard buttons): the catalogues of Qt's French translations, loaded once
// at start in every program.

class QCoreApplication;

namespace TraductionsQt {

// Installs qtbase's French catalogue (and, when present, those of the other
// Qt modules the program shows) on the application. False when qtbase's
// catalogue cannot be found or read: the error log says which file. The
// program's own texts are written in French and never go through a
// catalogue, so they are not touched.
bool Installer(QCoreApplication& application);

}  // namespace TraductionsQt
