// Telvane, the remote access server: answers the phones' requests relayed
// by the web site from the shared database.

#include "core/MessageBox.h"
#include "platform/RegistreProcessus.h"
#include "remote/FormRemote.h"
#include "remote/RepondeurSysteme.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Telvane"));
  // Counted by the single-instance test for as long as it runs.
  const RegistreProcessus::Inscription inscription(QStringLiteral("Telvane"), QStringLiteral("Telvane"));
  DefinirRepondeur(std::make_shared<remote::RepondeurSysteme>(QStringLiteral("Telvane")));

  remote::FormRemote& etat = remote::FormRemote::Instance();
  QObject::connect(&etat, &remote::FormRemote::FinDemandee, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Telvane"));
  fenetre.resize(480, 320);
  fenetre.show();
  return application.exec();
}
