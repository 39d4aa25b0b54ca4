// Telvane, the remote access server: answers the phones' requests relayed
// by the web site from the shared database.
//
//   telvane [/s] [/h]     /s serves at once, /h starts hidden

#include "core/MessageBox.h"
#include "platform/RegistreProcessus.h"
#include "remote/FenetreRemote.h"
#include "remote/FormRemote.h"
#include "remote/RepondeurSysteme.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Telvane"));
  application.setQuitOnLastWindowClosed(false);
  // Counted by the single-instance test for as long as it runs.
  const RegistreProcessus::Inscription inscription(QStringLiteral("Telvane"), QStringLiteral("Telvane"));
  DefinirRepondeur(std::make_shared<remote::RepondeurSysteme>(QStringLiteral("Telvane")));

  remote::FormRemote& etat = remote::FormRemote::Instance();
  QObject::connect(&etat, &remote::FormRemote::FinDemandee, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  remote::FenetreRemote fenetre;
  QObject::connect(&fenetre, &remote::FenetreRemote::Fermee, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  fenetre.show();
  QApplication::processEvents();
  if (!fenetre.Charger(QApplication::arguments().mid(1).join(u' '))) return 0;
  return application.exec();
}
