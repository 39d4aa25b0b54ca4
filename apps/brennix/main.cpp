// Brennix, the CRM of the sales team.

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/Environnement.h"
#include "platform/RegistreProcessus.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Brennix"));
  // Every instance, the background one included, counts as a running
  // program titled "Brennix" for as long as it lives.
  const RegistreProcessus::Inscription inscription(QStringLiteral("Brennix"), QStringLiteral("Brennix"));

  Principale::LigneDeCommande = QApplication::arguments().mid(1).join(u' ');
  Principale::CheminInitial = Environnement::CheminInitial();
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  Demarrage::EnregistrerFenetres();
  // The message box shows the main window behind it when it is not loaded.
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] { return new FenetrePrincipale; });

  if (!Demarrage::ChoisirDossierBase() || !Demarrage::OuvrirEtMigrer()) return 1;

  Fenetres::AuPremierPlan(QStringLiteral("Principale"));
  const int code = application.exec();
  Fenetres::DechargerTout();
  FermerBase();
  return code;
}
