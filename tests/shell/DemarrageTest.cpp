#include "DemarrageTest.h"

#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/ServicesSysteme.h"

#include <QFileInfo>

void DemarrageTest::SetUp() {
  EnvironnementTest::SetUp();
  ServicesSysteme& services = ServicesSysteme::Courants();
  services.densiteEcran = [this] { return densite; };
  services.nombreInstances = [this](const QString&) { return instances; };
  services.lancer = [this](const QString& programme, const QStringList& arguments) {
    lances << QString(QFileInfo(programme).fileName() + u' ' + arguments.join(u' ')).trimmed();
    return true;
  };
  services.terminerProcessus = [this] { ++finsDeProcessus; };
  Demarrage::EnregistrerFenetres();
}

void DemarrageTest::TearDown() {
  ServicesSysteme::Reinitialiser();
  EnvironnementTest::TearDown();
}

FenetrePrincipale& DemarrageTest::Fenetre() {
  return *static_cast<FenetrePrincipale*>(Fenetres::Charger(QStringLiteral("Principale")));
}

void DemarrageTest::Demarrer(const QString& ligneDeCommande) {
  Principale::LigneDeCommande = ligneDeCommande;
  Demarrage::ChargerPrincipale(Fenetre());
}

QString DemarrageTest::Trace() const { return Fichiers::LireFichier(TraceProcessus::Fichier()); }
