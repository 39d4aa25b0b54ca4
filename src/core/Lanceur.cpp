/*
 * Starts outside programs and opens documents through one shared, replaceable launcher.
 * LanceurCourant creates the system's when none is installed. Executer is implemented in the base
 * class, so a replacement that does not override it still runs real programs.
 */
#include "core/Lanceur.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

class LanceurSysteme : public Lanceur {
 public:
  bool Demarrer(const Commande& commande) override {
    return QProcess::startDetached(commande.programme, commande.arguments);
  }
  bool OuvrirAvecBureau(const QString& document) override {
    const QUrl adresse(document);
    // Any other scheme falls through and is treated as a local path.
    if (adresse.scheme() == u"http" || adresse.scheme() == u"https") return QDesktopServices::openUrl(adresse);
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(document))) return true;
    // A platform without desktop services (offscreen, a bare X server): the
    // desktop's opener itself, the path as its one argument.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {document});
  }
};

}  // namespace

int Lanceur::Executer(const Commande& commande, int delaiMs) {
  QProcess processus;
  processus.setProgram(commande.programme);
  processus.setArguments(commande.arguments);
  processus.setStandardInputFile(QProcess::nullDevice());
  processus.setStandardOutputFile(QProcess::nullDevice());
  processus.setStandardErrorFile(QProcess::nullDevice());
  processus.start();
  if (!processus.waitForStarted(delaiMs)) return -1;
  // The delay counts afresh here: with 5000 ms, start and run may together take nearly 10 seconds.
  if (!processus.waitForFinished(delaiMs)) {
    processus.kill();
    processus.waitForFinished(1000);
    return -1;
  }
  // A crashed program gives -1, as one that never started does.
  return processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
}

namespace {

std::shared_ptr<Lanceur>& LanceurInstalle() {
  static std::shared_ptr<Lanceur> lanceur;
  return lanceur;
}

}  // namespace

Lanceur& LanceurCourant() {
  if (!LanceurInstalle()) LanceurInstalle() = std::make_shared<LanceurSysteme>();
  return *LanceurInstalle();
}

// Releases the previous launcher, so a reference obtained from LanceurCourant should not be kept
// across this call.
void DefinirLanceur(std::shared_ptr<Lanceur> lanceur) { LanceurInstalle() = std::move(lanceur); }
