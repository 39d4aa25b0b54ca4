// The main window on messy data under a real display, for a person to look
// at the automatic processes: a rule that asks for confirmation is fired for
// a company; its toast shows at the top right; after <valider> seconds its
// "Réalisé" is pressed and the run ends on the status line.
// usage: outil_vitrine_processus <valider> <secondes>

#include "PosteCaptures.h"
#include "companies/FormProspect.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"
#include "shell/FormNewPop.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const int valider = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 6;
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 12;
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville, Categorie) "
                                      "VALUES ('L''Œuvre « Réunie »', 'Châteauneuf-d''Ille', NULL)"));
  const qint64 societe = base->DernierNum();
  (void)base->Executer(QStringLiteral("INSERT INTO Processus (Description, Actif, Confirmation, Declencheur, Param, "
                                      "Subordonne) VALUES (?, -1, -1, 2, NULL, ?)"),
                       {QStringLiteral("Relance « devis » de l'Œuvre après l'appel"),
                        QStringLiteral("1;3;Rappeler Zoé;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|0;-1;;|")});
  auto* prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")));
  prospect->InitListe();
  prospect->AfficherItem(int(societe));

  QTimer::singleShot(1500, [societe] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    DeclencherProcessus(Declencheur::AppelIdentifie, {societe});
  });
  QTimer::singleShot(1500 + valider * 1000, [] {
    auto* pop = qobject_cast<FormNewPop*>(Fenetres::Instance(NomsShell::FormNewPop::Nom));
    if (!pop) return;
    // A press and release of the left button on "Réalisé", as the user does.
    const QPoint centre = pop->Valider()->rect().center();
    QMouseEvent appui(QEvent::MouseButtonPress, centre, pop->Valider()->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, pop->Valider()->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pop->Valider(), &appui);
    QApplication::sendEvent(pop->Valider(), &relache);
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
