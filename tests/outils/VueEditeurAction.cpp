// Shows the action editor over a main window, on a database of awkward
// rows, for a person to look at under a display: outil_editeur_action
// <folder> [install folder] [lecture]. With "lecture" it shows a new action
// whose text the live reading has just read. It runs until the window is
// closed.

#include "agenda/FormAction.h"
#include "agenda/NomsAgenda.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <cstdio>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage : outil_editeur_action <dossier> [dossier des images]\n");
    return 2;
  }
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  // The image folder comes before "lecture" on the command line, so it has to be given to reach
  // the reading mode.
  if (argc > 2) Principale::CheminInitial = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(Principale::Chemin);
  // The rows below carry fixed numbers. Removing the former database lets the tool run again on
  // the same folder without those numbers clashing.
  QFile::remove(Principale::Chemin + QStringLiteral("/Brennix.dat"));
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  // Friday 20 February 2026, 16:40. The sample event was created two days before and is due on 11
  // March, and "demain" in the reading text means the 21st.
  Horloge::Fixer(QDateTime(QDate(2026, 2, 20), QTime(16, 40)));
  Principale::ListeUtilisateurs = {QStringLiteral("amélie"), QStringLiteral("jean-françois"), QStringLiteral("o'brien")};
  // The empty entry between two commas is there to show how the list copes with a blank type.
  Principale::TypesAct = QStringLiteral("Contact téléphonique,,Rendez-vous / Entretien,Avis négatif");
  const std::shared_ptr<Base> base = OuvrirBase();
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, NomContact) VALUES (12, 'L''Atelier « Réuni » & Fils', NULL), "
                                "(13, 'Ébénisterie d''Aÿ', 'Dupont'), (14, '', 'X')"));
  (void)base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom) VALUES (13, 'Hélène', 'D''Aÿ'), (12, 'Hélène', NULL), "
                                "(14, NULL, 'Hélèna')"));
  (void)base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
                                "(40, 12, '2026-03-11 09:30:00', '2026-02-18 14:05:12', 'jean-françois', "
                                "'Rappeler M. O''Brien pour le \"devis\" n° 2026-017 : très urgent ! (OTL00AF3C)')"));
  QMainWindow principale;
  principale.setWindowTitle(QStringLiteral("Brennix"));
  principale.setCentralWidget(new QLabel(QStringLiteral("Fenêtre principale")));
  principale.resize(1400, 900);
  principale.move(60, 40);
  // The main window is shown first so that the editor comes up over it.
  principale.show();
  Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
  auto* editeur = static_cast<FormAction*>(Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom));
  // The current user is set before the text, because the reading may start as soon as setPlainText
  // signals a change. The sentence holds a name, a day, an hour, a duration and a repetition with
  // its end. The name "Hélène" fits contacts of companies 12 and 13, with "Hélèna" as a near miss.
  if (argc > 3 && QString::fromLocal8Bit(argv[3]) == u"lecture") {
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("o'brien"));
    editeur->TexteAction()->setPlainText(
        QStringLiteral("Rdv chez Hélène demain à 14h30 pendant 2 heures, tous les lundis jusqu'au 15 mars \"bilan\""));
    return application.exec();
  }
  // 40 is the number of the event inserted above, so the editor shows a stored action here and not
  // a new one.
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, 40, 0);
  // "Dupont" is the contact's name of company 13. The field must be filled before the handler is
  // called, as setText alone does not press the button.
  editeur->NomRecherche()->setText(QStringLiteral("Dupont"));
  editeur->ActualiserSoc_Click();
  editeur->SelectionnerNature(1);
  return application.exec();
}
