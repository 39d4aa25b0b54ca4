// Brennix, the CRM of the sales team.

#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "platform/RegistreProcessus.h"
#include "shell/Demarrage.h"
#include "shell/FormMsgBox.h"
#include "shell/FormSaisie.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
  // The HTML editor of the templates is a web view: its contexts are shared
  // from the start.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Qt's own texts in French: the file dialog's kinds of file, the
  // calendars' month and day names, the web views' pages. The program's own
  // numbers and dates name the locale they are written in.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Brennix"));
  application.setQuitOnLastWindowClosed(true);
  // Qt's own dialogs (print, files, standard buttons) in French.
  TraductionsQt::Installer(application);
  // Every instance, the background one included, counts as a running
  // program titled "Brennix" for as long as it lives.
  const RegistreProcessus::Inscription inscription(QStringLiteral("Brennix"), QStringLiteral("Brennix"));

  Principale::LigneDeCommande = QApplication::arguments().mid(1).join(u' ');
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DefinirRepondeurSaisie(std::make_shared<RepondeurFormSaisie>());
  Demarrage::EnregistrerFenetres();

  QWidget* fenetre = Fenetres::Charger(NomsShell::Principale::Nom);
  Demarrage::ChargerPrincipale(*fenetre);
  return application.exec();
}
