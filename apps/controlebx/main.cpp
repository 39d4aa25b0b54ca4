// ControleBX: finds the database the main program would open on this
// workstation, removes a redirection to a shared folder, stops the running
// programs and starts and watches the compaction.

#include "core/MessageBox.h"
#include "core/TraductionsQt.h"
#include "remote/RepondeurSysteme.h"
#include "tools/FormControleBX.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("ControleBX"));
  // Qt's own dialogs and buttons in French, with French dates and numbers
  // whatever the workstation's locale.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  TraductionsQt::Installer(application);
  DefinirRepondeur(std::make_shared<remote::RepondeurSysteme>(QStringLiteral("ControleBX")));
  controlebx::FormControleBX fenetre;
  QObject::connect(&fenetre, &controlebx::FormControleBX::FinDemandee, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  fenetre.show();
  fenetre.Form_Load();
  return application.exec();
}
