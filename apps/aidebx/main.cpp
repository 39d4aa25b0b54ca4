// AideBX: the online user manual of the main program. Started without
// arguments; closing its window ends it.

#include "tools/AideBX.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  // Web views share their graphics context: said before the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("AideBX"));
  aidebx::AideBX fenetre;
  fenetre.Form_Load();
  return application.exec();
}
