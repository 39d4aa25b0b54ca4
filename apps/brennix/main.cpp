// Brennix, the CRM of the sales team.

#include "core/BaseDonnees.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/Environnement.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Brennix"));

  Principale::LigneDeCommande = QApplication::arguments().mid(1).join(u' ');
  Principale::CheminInitial = Environnement::CheminInitial();
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  Demarrage::EnregistrerFenetres();

  if (!Demarrage::ChoisirDossierBase() || !Demarrage::OuvrirEtMigrer()) return 1;

  FenetrePrincipale fenetre;
  fenetre.show();
  const int code = application.exec();
  FermerBase();
  return code;
}
