/*
 * Maps a folder number to a path with one switch, asking Qt for the desktop, documents and media
 * folders and Environnement for the others. Those last ones therefore follow the APPDATA,
 * ProgramData and PROGRAMFILES variables when they are set.
 */
#include "platform/DossiersSpeciaux.h"

#include "platform/Environnement.h"

#include <QStandardPaths>

namespace DossiersSpeciaux {

QString Chemin(int numero) {
  switch (numero) {
    case 0x00:  // desktop
    case 0x10:
      return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case 0x05:  // documents
      return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 0x0D:
      return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case 0x0E:
      return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    case 0x27:
      return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case 0x1A:  // the user's application data
      return Environnement::AppData();
    case 0x23:  // application data of all users
      return Environnement::ProgramData();
    case 0x26:
      return Environnement::ProgramFiles();
    default:
      // An unlisted number gives an empty path, which callers must test before appending to it.
      return {};
  }
}

}  // namespace DossiersSpeciaux
