/*
 * Turns a message into an xdg-email command line, runs it and reports how it ended as a number and
 * a text. One back-end serves the process, built on first use and replaceable, and callers reach
 * it through the abstract interface. While the command runs, a local event loop keeps the calling
 * thread's events going until it ends or the time limit passes.
 */
#include "platform/courrier/PasserelleMapi.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace Courrier {

QStringList ArgumentsXdgEmail(const MessageMapi& m) {
  QStringList arguments{QStringLiteral("--utf8")};
  if (!m.sujet.isEmpty()) arguments << QStringLiteral("--subject") << m.sujet;
  for (const QString& c : m.cc) arguments << QStringLiteral("--cc") << c;
  for (const QString& c : m.cci) arguments << QStringLiteral("--bcc") << c;
  if (!m.texte.isEmpty()) arguments << QStringLiteral("--body") << m.texte;
  for (const QString& f : m.piecesJointes) arguments << QStringLiteral("--attach") << f;
  // The recipients go last, as bare arguments after the options.
  arguments << m.a;
  return arguments;
}

namespace {

class XdgEmail : public PasserelleMapi {
 public:
  ResultatMapi Envoyer(const MessageMapi& message, bool) override {
    // Checked before the launch, so a missing attachment gets its own number instead of the
    // general failure.
    for (const QString& f : message.piecesJointes)
      if (!QFileInfo(f).isFile()) return {kMapiPieceIntrouvable, QStringLiteral("Pièce jointe introuvable : ") + f};
    QProcess processus;
    processus.setProgram(QStringLiteral("xdg-email"));
    processus.setArguments(ArgumentsXdgEmail(message));
    // The composer of the desktop may take its time to come up: wait
    // without freezing the window, but not for ever.
    QEventLoop boucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&processus, &QProcess::finished, &boucle, &QEventLoop::quit);
    QObject::connect(&processus, &QProcess::errorOccurred, &boucle, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
    processus.start();
    if (!processus.waitForStarted(5000))
      return {kMapiEchec, QStringLiteral("xdg-email ne peut pas démarrer : ") + processus.errorString()};
    limite.start(120000);
    // The process may already have ended inside waitForStarted. A quit sent before exec has no
    // effect, so the loop would then last until the limit.
    if (processus.state() != QProcess::NotRunning) boucle.exec();
    if (processus.state() != QProcess::NotRunning) {
      processus.kill();
      processus.waitForFinished(2000);
      return {kMapiEchec, QStringLiteral("xdg-email ne répond pas")};
    }
    // An exit code means something only after a normal exit, so a crash falls through to the
    // failure below.
    if (processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0) return {};
    QString texte = QString::fromLocal8Bit(processus.readAllStandardError()).trimmed();
    if (texte.isEmpty()) texte = QStringLiteral("code de sortie %1").arg(processus.exitCode());
    return {kMapiEchec, QStringLiteral("xdg-email : ") + texte};
  }
};

std::shared_ptr<PasserelleMapi>& Courante() {
  static std::shared_ptr<PasserelleMapi> passerelle;
  return passerelle;
}

}  // namespace

PasserelleMapi& PasserelleMapiCourante() {
  // Tested on each call, which is how a null set by DefinirPasserelleMapi leads to a new XdgEmail.
  if (!Courante()) Courante() = std::make_shared<XdgEmail>();
  return *Courante();
}

void DefinirPasserelleMapi(std::shared_ptr<PasserelleMapi> passerelle) { Courante() = std::move(passerelle); }

}  // namespace Courrier
