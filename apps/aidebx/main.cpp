// AideBX: the online user manual of the main program. Started without
// arguments; closing its window ends it.

#include "core/TraductionsQt.h"
#include "tools/AideBX.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
  // Web views share their graphics context: said before the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine's own pages (its error page when the site cannot be
  // reached) in French, like everything else: it takes the default locale
  // when its first view is made.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("AideBX"));
  // Qt's own dialogs and buttons in French.
  TraductionsQt::Installer(application);
  aidebx::AideBX fenetre;
  fenetre.Form_Load();
  return application.exec();
}
