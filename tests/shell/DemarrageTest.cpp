/*
 * Swaps the system services and the launcher for recorders, so that starting, pausing or ending a
 * process only changes the fixture's fields. SetUp also registers the screens, so it must run
 * before a test loads one. Demarrer then sets the command line and calls the load handler directly
 * on the window that Fenetre gets from the registry.
 */
#include "DemarrageTest.h"

#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/ServicesSysteme.h"

#include <QFileInfo>

namespace {
// Records "program arg arg" for every start instead of starting anything.
class LanceurEnregistreur : public Lanceur {
 public:
  explicit LanceurEnregistreur(QStringList& lances) : m_lances(lances) {}
  bool Demarrer(const Commande& commande) override {
    // The folder is dropped so that expectations do not depend on it, and trimmed() removes the
    // space left when there are no arguments.
    m_lances << QString(QFileInfo(commande.programme).fileName() + u' ' + commande.arguments.join(u' ')).trimmed();
    return true;
  }
  bool OuvrirAvecBureau(const QString& document) override {
    m_lances << QStringLiteral("bureau ") + document;
    return true;
  }

 private:
  QStringList& m_lances;
};
}  // namespace

void DemarrageTest::SetUp() {
  EnvironnementTest::SetUp();
  // Over a remote connection the windows show without fading: the start-up
  // runs no event loop long enough for the real timer to tick.
  qputenv("SESSIONNAME", "RDP-Tcp#0");
  ServicesSysteme& services = ServicesSysteme::Courants();
  // The fields are read at each call, so a test may change densite or instances after SetUp.
  services.densiteEcran = [this] { return densite; };
  services.nombreInstances = [this](const QString&) { return instances; };
  services.terminerProcessus = [this] { ++finsDeProcessus; };
  services.pause = [this](int millisecondes) { pauses += millisecondes; };
  DefinirLanceur(std::make_shared<LanceurEnregistreur>(lances));
  Demarrage::EnregistrerFenetres();
}

void DemarrageTest::TearDown() {
  // These services hold lambdas on this fixture and must not outlive it.
  ServicesSysteme::Reinitialiser();
  DefinirLanceur(nullptr);
  EnvironnementTest::TearDown();
  qunsetenv("SESSIONNAME");
}

FenetrePrincipale& DemarrageTest::Fenetre() {
  return *static_cast<FenetrePrincipale*>(Fenetres::Charger(QStringLiteral("Principale")));
}

void DemarrageTest::Demarrer(const QString& ligneDeCommande) {
  Principale::LigneDeCommande = ligneDeCommande;
  Demarrage::ChargerPrincipale(Fenetre());
}

QString DemarrageTest::Trace() const { return Fichiers::LireFichier(TraceProcessus::Fichier()); }
