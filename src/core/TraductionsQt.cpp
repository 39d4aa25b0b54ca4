#include "core/TraductionsQt.h"

#include "core/Logs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace TraductionsQt {

namespace {

// Loads one catalogue from Qt's translations folder; the translator belongs
// to the application from then on.
bool Charger(QCoreApplication& application, const QString& catalogue) {
  auto* traducteur = new QTranslator(&application);
  const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!traducteur->load(catalogue + QStringLiteral("_fr"), dossier)) {
    delete traducteur;
    return false;
  }
  return QCoreApplication::installTranslator(traducteur);
}

}  // namespace

bool Installer(QCoreApplication& application) {
  if (!Charger(application, QStringLiteral("qtbase"))) {
    Logs::LogErreur(QStringLiteral("TraductionsQt.Installer"), 0,
                    QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_fr.qm")));
    return false;
  }
  // The web views of the HTML editor have their own catalogue; a program
  // without them simply has none to load.
  Charger(application, QStringLiteral("qtwebengine"));
  return true;
}

}  // namespace TraductionsQt
