// The process editor over the main window on messy data under a real
// display, for a person to look at: two stored rules, the first shown with
// its trigger, its parameter and three task rows.
// usage: outil_vitrine_editeur_processus <secondes>

#include "PosteCaptures.h"
#include "automation/EditeurProcessus.h"
#include "automation/FormProcessus.h"
#include "automation/NomsAutomation.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/TraductionsQt.h"
#include "shell/Demarrage.h"
#include "shell/FormMsgBox.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

// Stores two rules through the editor's model class rather than by SQL: one on a standalone
// EditeurProcessus before the editor is opened, the other on the model of the open window. Once
// the second is saved, the form is reloaded and the rule picked in its list, so that the window
// shows what was stored and not what was left in the model. The process ends after the given
// seconds, 12 by default.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const int secondes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 12;
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  (void)base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Sujet, Contenu) VALUES "
                                      "('Réponse à l''appel d''offre', 0, 'Votre demande', '<p>Bonjour #prenom#</p>')"));
  EditeurProcessus regles;
  regles.ChoisirDeclencheur(5);
  regles.description = QStringLiteral("Suivi « facture » de l'Œuvre");
  regles.paramDeclencheur = QStringLiteral("Facture");
  regles.lignes[0].jours = QStringLiteral("0");
  regles.ChoisirTache(3);
  (void)regles.Enregistrer(*base);
  QTimer::singleShot(1500, [] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    auto* editeur = qobject_cast<FormProcessus*>(Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom));
    if (!editeur) return;
    // A reference, not a copy: the changes below are made on the window's own model.
    EditeurProcessus& e = editeur->Modele();
    e.ChoisirDeclencheur(0);
    e.description = QStringLiteral("Relance d'un devis « urgent » à l'été");
    e.paramDeclencheur = QStringLiteral("devis");
    const char* jours[] = {"0", "1", "3"};
    const int taches[] = {4, 2, 5};
    const QString parametres[] = {QStringLiteral("Réponse à l'appel d'offre"), QStringLiteral("jdupont"),
                                  QStringLiteral("CLIENTS")};
    // The three tables are read in step: row 1 gets 1 for jours, task 2 and the parameter jdupont.
    for (int i = 0; i < 3; ++i) {
      e.lignes[i].jours = QString::fromLatin1(jours[i]);
      // ChoisirTache is given no row, so the current one has to be set before each call.
      e.ligneCourante = i;
      e.ChoisirTache(taches[i]);
      e.lignes[i].parametre = parametres[i];
      e.lignes[i].suppr = true;
    }
    e.lignes[1].parametre2 = QStringLiteral("Rappeler Zoé");
    const std::shared_ptr<Base> courante = OuvrirBase();
    // If the base does not open, the rule is not stored and the search below finds nothing to
    // select.
    if (courante) (void)e.Enregistrer(*courante);
    // Shown as a user who clicked it in the list sees it.
    editeur->Form_Load();
    // The other rule starts with Suivi, so the search works whatever the order of the list.
    for (int i = 0; i < editeur->ListeProcessus()->count(); ++i)
      if (editeur->ListeProcessus()->item(i)->text().startsWith(QStringLiteral("Relance"))) {
        // Selecting the row from code is not a click, so the click handler is called as well.
        editeur->ListeProcessus()->setCurrentRow(i);
        editeur->ListeProcessus_Click();
      }
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
