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
    if (adresse.scheme() == u"http" || adresse.scheme() == u"https") return QDesktopServices::openUrl(adresse);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(document));
  }
};

std::shared_ptr<Lanceur>& LanceurInstalle() {
  static std::shared_ptr<Lanceur> lanceur;
  return lanceur;
}

}  // namespace

Lanceur& LanceurCourant() {
  if (!LanceurInstalle()) LanceurInstalle() = std::make_shared<LanceurSysteme>();
  return *LanceurInstalle();
}

void DefinirLanceur(std::shared_ptr<Lanceur> lanceur) { LanceurInstalle() = std::move(lanceur); }
