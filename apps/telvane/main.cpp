// Telvane, the remote access server: answers the phones' requests relayed
// by the web site from the shared database.
//
//   telvane [/s] [/h]     /s serves at once, /h starts hidden

#include "core/MessageBox.h"
#include "platform/RegistreProcessus.h"
#include "remote/FenetreRemote.h"
#include "remote/FormRemote.h"
#include "remote/ModMajBase.h"
#include "remote/RepondeurSysteme.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT end Telvane as its "Fermer" does (the witness goes):
// the handler only writes a byte, the window's thread reads it.
int g_signal[2] = {-1, -1};
bool g_finParSignal = false;

void SurSignal(int) {
  const char octet = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signal[1], &octet, 1);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Telvane"));
  application.setQuitOnLastWindowClosed(false);
  // Counted by the single-instance test for as long as it runs.
  const RegistreProcessus::Inscription inscription(QStringLiteral("Telvane"), QStringLiteral("Telvane"));
  DefinirRepondeur(std::make_shared<remote::RepondeurSysteme>(QStringLiteral("Telvane")));
  remote::InstallerEcrivainJournal();

  remote::FormRemote& etat = remote::FormRemote::Instance();
  QObject::connect(&etat, &remote::FormRemote::FinDemandee, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  remote::FenetreRemote fenetre;
  QObject::connect(&fenetre, &remote::FenetreRemote::Fermee, &application, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal) == 0) {
    auto* veille = new QSocketNotifier(g_signal[0], QSocketNotifier::Read, &application);
    QObject::connect(veille, &QSocketNotifier::activated, &application, [] {
      // The byte is taken, or the notifier would fire again at once for ever.
      char octet = 0;
      [[maybe_unused]] const ssize_t n = ::read(g_signal[0], &octet, 1);
      g_finParSignal = true;
      QCoreApplication::quit();
      // A message of the start-up has its own loop, which quit() does not
      // end: it is closed, and the start-up then stops.
      if (QWidget* modale = QApplication::activeModalWidget()) modale->close();
    });
    std::signal(SIGTERM, SurSignal);
    std::signal(SIGINT, SurSignal);
  }
  fenetre.show();
  QApplication::processEvents();
  if (!fenetre.Charger(QApplication::arguments().mid(1).join(u' ')) || g_finParSignal) return 0;
  return application.exec();
}
