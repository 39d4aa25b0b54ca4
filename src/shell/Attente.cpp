/*
 * Waits by running a nested event loop that a single-shot timer quits, so other handlers can run
 * before Patienter returns.
 */
#include "shell/Attente.h"

#include "platform/Environnement.h"

#include <QEventLoop>
#include <QTimer>

namespace Attente {

void Patienter(int ms) {
  QEventLoop boucle;
  QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
  boucle.exec();
}

bool ALaConsole() {
  const QString session = Environnement::SessionName();
  return session.isEmpty() || session == u"Console";
}

}  // namespace Attente
