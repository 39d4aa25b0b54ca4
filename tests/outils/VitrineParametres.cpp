// The settings dialog over the main window on messy data, for a person to
// look at: outil_vitrine_parametres identite|nonadmin|utilisateurs <seconds>.
// identite: page 0 with accents, apostrophes, « » and empty values;
// nonadmin: the page column of a user without the administration right;
// utilisateurs: page 16 with a user's rights shown;
// compte / assistant: page 4 filled, or empty with its assistant panel;
// telephonie: page 5 filled; agendas: page 13 with a calendar list;
// base: page 8 with a history holding a shared database; exclusion: page 21
// for a workstation of the list.

#include "PosteCaptures.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "platform/Environnement.h"
#include "settings/BaseDeDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "settings/FormParametres.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTimer>

// Starts the main window on a temporary workstation, puts awkward values into the shared settings
// and the database, then opens the settings dialog on the page that the mode asks for. The work is
// in two stages: what a page reads is prepared before the event loop starts, and a timer then
// opens the dialog, shows the page and calls its click handlers directly. The mode is tested in
// both stages, so a new mode may need a branch in each. An unknown mode shows page 0.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("identite");
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  // Declared before the database handle, so on return the local handle is released before the
  // temporary folder is removed.
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  (void)base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, DateConnexion, Droits, "
                                      "Parametres) VALUES ('zoneil', 'PC-COMPTA', 'Zoé O''Neil', '2026-01-05 09:12:00', "
                                      "'1;0;1;1;1;1;1;1;1;1;1;0;1;0;', 'MonService=Compta « Est »\r\n'), "
                                      "('anon', NULL, 'Hélène', NULL, NULL, NULL)"));
  // Public and Perso are two separate sets of settings: the company's details go into the first,
  // the user's own account and address into the second.
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Œuvre « Réunie »"));
  Principale::Public.DefinirTexte(QStringLiteral("Adresse1"), QStringLiteral("12, rue de l'Église"));
  Principale::Public.DefinirTexte(QStringLiteral("Ville"), QStringLiteral("Châteauneuf-d'Ille-et-Vilaine"));
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesHote"), QStringLiteral("ftp.œuvre-réunie.fr"));
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesMotDePasse"), QStringLiteral("s3cret"));
  // Only this mode fills the account. The assistant mode shows the same page 4 without these
  // values, and that is the whole difference between the two.
  if (mode == u"compte") {
    Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("pop.œuvre-réunie.fr"));
    Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateur"), QStringLiteral("zoé.o'neil@œuvre-réunie.fr"));
    Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("s3cret « é »"));
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.œuvre-réunie.fr"));
  }
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("Zoé.ONeil@Œuvre-Réunie.fr"));
  // The words between # signs stand in the middle of a command, an address and a mail address, so
  // the page has to show them unchanged, along with the quotes around the first.
  if (mode == u"telephonie") {
    Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
    Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QStringLiteral("softphone --call \"#numero#\""));
    Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QStringLiteral("https://sms.exemple.fr/?cle=s3cret&to=#mobile#"));
    Principale::Public.DefinirTexte(QStringLiteral("EmailSMS"), QStringLiteral("#mobile#@sms.l'opérateur.fr"));
    Principale::Public.DefinirTexte(QStringLiteral("ObjetSMS"), QStringLiteral("Relance « client »"));
  }
  if (mode == u"agendas") {
    Principale::Perso.DefinirTexte(QStringLiteral("GoogleAccount"), QStringLiteral("zoé.o'neil@œuvre-réunie.fr"));
    Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
    // This is a reference to the shared state, so the dialog sees what is written here.
    EtatParametres& etat = Contexte::Parametres();
    // Names and identifiers are parallel lists: the entry at one index in the first belongs to the
    // same index in the second. They must keep the same length; the third calendar has an
    // identifier but an empty name. The chosen calendar is the first name, and its identifier "t1"
    // has to follow it.
    etat.listeAgenda = {QStringLiteral("Travail « Équipe »"), QStringLiteral("Perso d'Zoé"), QString()};
    etat.listeAgendasIds = {QStringLiteral("t1"), QStringLiteral("p1"), QStringLiteral("v1")};
    etat.googleAgenda = etat.listeAgenda.first();
    etat.agendaId = QStringLiteral("t1");
  }
  if (mode == u"base") {
    // Folders under "partage" count as a network share.
    Environnement::DefinirTesteurReseau([](const QString& d) { return d.contains(QStringLiteral("/partage")); });
    QDir().mkpath(QString::fromLocal8Bit(qgetenv("TEMP")));
    // The folder name "/partage" is what makes the tester above answer true for this path; the
    // guillemets, spaces and apostrophe test its display.
    const QString partage = Principale::Chemin + QStringLiteral("/partage/Société « Nord »/l'équipe/Brennix.dat");
    // The history holds one path per line, with CRLF between them: the local database, the shared
    // one, then one on a removable drive.
    Fichiers::EcrireFichier(BaseDeDonnees::FichierHistorique(),
                            Principale::Chemin + QStringLiteral("/Brennix.dat\r\n") + partage +
                                QStringLiteral("\r\n/media/clé USB/Brennix.dat"),
                            0);
  }
  // Fourteen fields, of which only the twelfth is 0. The value is replaced after the start-up and
  // before the dialog is created, so the dialog is built with these rights.
  if (mode == u"nonadmin") Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;");
  QTimer::singleShot(1500, [&] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    auto* dialogue = qobject_cast<FormParametres*>(Fenetres::AuPremierPlan(QStringLiteral("FormParametres")));
    if (!dialogue) return;
    // The account is written again once the dialog exists and before its page is shown, so
    // whatever the start-up or the opening left in these fields is replaced. The values must stay
    // equal to those of the first block.
    if (mode == u"compte") {
    Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("pop.œuvre-réunie.fr"));
    Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateur"), QStringLiteral("zoé.o'neil@œuvre-réunie.fr"));
    Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("s3cret « é »"));
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.œuvre-réunie.fr"));
  }
  // Done in every mode, not just for the account page.
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("Zoé.ONeil@Œuvre-Réunie.fr"));
  if (mode == u"nonadmin") {
      dialogue->AfficherParam(1);
    } else if (mode == u"utilisateurs") {
      dialogue->AfficherParam(16);
      auto* liste = dialogue->findChild<QListWidget*>(QStringLiteral("ListeUtilisateurs"));
      // The row is found by the start of its text, as its position depends on the other users.
      // There is no break, so if several names began with "Zoé" the last would stay selected.
      for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->text().startsWith(QStringLiteral("Zoé"))) {
          // The row is selected before the handler is called, so that the handler finds Zoé as the
          // current user.
          liste->setCurrentRow(i);
          dialogue->ListeUtilisateurs_Click();
        }
    } else if (mode == u"telephonie") {
      dialogue->AfficherParam(5);
    } else if (mode == u"base") {
      dialogue->AfficherParam(8);
    } else if (mode == u"exclusion") {
      // Two pages are shown in turn before the list is used, and the exclusion is then started
      // from its menu handler.
      dialogue->AfficherParam(20);
      dialogue->AfficherParam(19);
      auto* liste = dialogue->findChild<QListWidget*>(QStringLiteral("ListeSynchro"));
      // The entry is added by hand because this temporary workstation has no synchronisation
      // history of its own to rely on. It must be selected before the handler runs, as the
      // exclusion concerns the current row.
      liste->addItem(QStringLiteral("10/03/2026 Jean « Dupont » d'Arc sur PC-COMPTA"));
      liste->setCurrentRow(0);
      dialogue->MenuExclure_Click();
    } else if (mode == u"agendas") {
      // The page is shown first, then its image handler is called on the calendar list prepared
      // above.
      dialogue->AfficherParam(13);
      dialogue->Image15_Click();
    } else if (mode == u"compte" || mode == u"assistant") {
      dialogue->AfficherParam(4);
    } else {
      dialogue->AfficherParam(0);
    }
  });
  // Counted from the start of the event loop, so the dialog is on screen for about 1.5 seconds
  // less. An argument that is not a number gives 0 and ends the run before the dialog opens.
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
