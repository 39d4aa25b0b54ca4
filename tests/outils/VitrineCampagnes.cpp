// The campaign screen in the main window on messy data, for a person to
// look at: outil_vitrine_campagnes miseenplace|stockee <seconds>.
// miseenplace: a new e-mailing over every company, a category ticked;
// stockee: a stored campaign opened from the campaign tree;
// phoning: a phoning campaign on its second recipient, its script merged;
// apercu: an e-mailing with an HTML template in the preview;
// courrier: a postal campaign stored and run with an HTML letter (the
// confirmation is a real message box: answer it), its letters in the print
// preview;
// affaires: a few deals, every icon on the band; click "AFFAIRES" within six
// seconds, the first deal is then shown;
// etapes: the same, then the stage editor opened;
// echec: the new e-mailing of miseenplace, the bottom bar telling that a
// message could not be sent.

#include "PosteCaptures.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "sales/FormMailing.h"
#include "shell/FormMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Seeds the database of a temporary workstation, starts the main window, then drives the campaign
// or deals screen from a timer once the event loop runs. Remplir writes the rows shared by the
// modes; main adds the rows a mode needs just before it calls the screen's own handlers, so that
// they are stored when the screen works on them. Each mode is a branch that ends the set-up early,
// and a mode word that matches no branch leaves the new e-mailing as prepared. The process ends by
// itself after the requested number of seconds.
void Remplir(Base& base) {
  (void)base.Executer(QStringLiteral(
      "INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, Adresse1, CP, Ville) VALUES "
      "(1, 'L''Œuvre « Réunie »', 'CLIENTS', 'Zoé O''Neil', '3 rue de l''Église', '29200', 'Châteauneuf-d''Ille'), "
      "(2, 'Hélène & Fils', NULL, NULL, NULL, NULL, ''), "
      "(3, 'Maison « Privée »', 'Amis PRIVE', 'Léa Roux', NULL, NULL, 'Brest'), "
      "(4, 'Prospect d''Été', 'Prospects', NULL, '', '', 'Paris')"));
  (void)base.Executer(QStringLiteral(
      "INSERT INTO Contacts (NumSoc, Prenom, Nom, Fonction, Email, Remarques) VALUES "
      "(1, 'Zoé', 'O''Neil', 'Gérante', 'zoe@oeuvre.fr', NULL), "
      "(1, 'Paul', 'Durand', 'Directeur (RH)', 'paul.durand@oeuvre.fr', ''), "
      "(2, 'Hélène', 'Lefèvre', NULL, 'helene@fils.fr', NULL), "
      "(2, 'Ancien', 'Salarié', NULL, 'ancien@fils.fr', 'a quitté la société'), "
      "(3, 'Léa', 'Roux', 'Amie « proche »', 'lea.roux@prive.fr', NULL), "
      "(4, 'Anaïs', 'N''Diaye', 'Responsable achats', 'anais@ete.fr', NULL)"));
  (void)base.Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES "
                                     "('Offre d''été « 2026 » très longue', 0, '<p>x</p>'), ('Relance', 0, '<p>y</p>')"));
  (void)base.Executer(QStringLiteral("INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, "
                                     "TypeModele, Modele) VALUES (3, '2026-12-17 09:00:00', 'admin', 25, 3, '3', 'Script d''appel'), "
                                     "(4, '2026-12-17 15:00:00', 'Éloïse Martin', 2, NULL, '1', NULL)"));
}

}  // namespace

// Both arguments are optional: without them the run is miseenplace for 20 seconds. A duration that
// is not a number becomes 0 through toInt, and the exit timer then fires before the set-up.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("miseenplace");
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  // The folder is deleted with its content when main returns, so nothing carries over from one run
  // to the next. It has to outlive exec, hence its place among main's own locals.
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  // The temporary folder of a workstation exists (the preview page goes there).
  QDir().mkpath(poste.path() + QStringLiteral("/TEMP"));
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  FenetrePrincipale* principale = DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  // Without a database there is nothing to show: the run ends with code 1 before a timer is set.
  if (!base) return 1;
  Remplir(*base);
  // The affaires rows below carry this same name as Proprietaire and Utilisateur; change them
  // together.
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Jean Dupont"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jean.dupont@œuvre.fr"));

  // The delay lets the main window appear before the set-up starts. Capturing by reference holds
  // because main stays blocked in exec while the timer can fire, which keeps mode, base and
  // principale alive.
  QTimer::singleShot(1500, [&] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    if (mode == u"affaires" || mode == u"etapes") {
      (void)base->Executer(QStringLiteral(
          "UPDATE Societes SET DateCreation = '2026-11-20 09:00:00', Remarques = 'AFFAIRE', Proprietaire = 'Jean Dupont'"));
      (void)base->Executer(QStringLiteral(
          "INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Etat, Article1, Utilisateur, TotalTTC) VALUES "
          "(1, 'Devis', '2026-12-01 09:00:00', '', 'Audit « sécurité » des postes', 'Jean Dupont', 1200), "
          "(3, 'Proposition commerciale', '2026-12-10 09:00:00', 'Accepté', 'Formation', 'Jean Dupont', 800)"));
      (void)base->Executer(QStringLiteral(
          "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
          "(1, '2026-11-21 10:00:00', '2026-11-21 10:00:00', 'Jean Dupont', 'Appel vers le client pour la présentation'), "
          "(1, '2026-12-01 09:00:00', '2026-12-01 09:00:00', 'Jean Dupont', 'Saisie élément financier : Devis')"));
      // Every icon on the band: the person clicks "AFFAIRES" as a user does.
      Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), QStringLiteral("1111111111"));
      principale->AfficherMenu();
      QTimer::singleShot(6000, [mode] {
        QWidget* affaires = Fenetres::Instance(QStringLiteral("FormAffaires"));
        auto* liste = affaires ? affaires->findChild<QTreeWidget*>(QStringLiteral("ListeAff")) : nullptr;
        // If the deals screen was not opened in time, the step stops here; in etapes the stage
        // editor is then not opened either.
        if (!liste) return;
        // Company 1, L'Œuvre « Réunie », is the one whose name holds this text; the other deal
        // belongs to company 3, Maison « Privée ».
        for (QTreeWidgetItemIterator it(liste); *it; ++it)
          if ((*it)->text(0).contains(QStringLiteral("Œuvre"))) {
            // visualItemRect answers in viewport coordinates, so the point is mapped from the
            // viewport and the events are sent to it, not to the tree.
            const QPoint point = liste->visualItemRect(*it).center();
            QMouseEvent appui(QEvent::MouseButtonPress, point, liste->viewport()->mapToGlobal(point), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            // The press reports the left button as held and the release reports none held, as in a
            // real click.
            QMouseEvent lache(QEvent::MouseButtonRelease, point, liste->viewport()->mapToGlobal(point), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once, so the click has been handled before the stage editor is
            // opened below.
            QApplication::sendEvent(liste->viewport(), &appui);
            QApplication::sendEvent(liste->viewport(), &lache);
            break;
          }
        if (mode == u"etapes") Fenetres::AuPremierPlan(QStringLiteral("FormAffaireItems"));
      });
      // The deals modes end here; what follows concerns the campaign screen only.
      return;
    }
    auto* ecran = qobject_cast<FormMailing*>(Fenetres::AuPremierPlan(QStringLiteral("FormMailing")));
    Principale::Filtre.clear();
    ecran->TypeMail();
    ecran->ListeModeles()->setCurrentRow(0);
    // The text must match exactly, which ticks the category of company 1 alone among the seeded
    // ones: the others are NULL, Amis PRIVE and Prospects.
    for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it)
      if ((*it)->text(0) == u"CLIENTS") (*it)->setCheckState(0, Qt::Checked);
    if (mode == u"phoning") {
      (void)base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Script d''appel', 3, "
                                          "'<p>Bonjour #titrelong# #nom#, je vous appelle de la part de « Brennix ».</p>')"));
      (void)base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Fonction, Telephone) VALUES "
                                          "(1, 'Zoé', 'O''Neil', 'Gérante', '01 23 45 67 89'), (2, 'Hélène', 'Lefèvre', NULL, '06 12 34 56 78')"));
      // The script, stored with TypeModele 3, and the contacts with a phone number are inserted
      // before the type changes, so they are already there for the switch.
      ecran->TypePhone();
      ecran->ListeModeles()->setCurrentRow(0);
      // Ticking CLIENTS alone would not do: one of the two contacts with a number belongs to
      // company 2, which has no category, and this mode needs a second recipient.
      for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) (*it)->setCheckState(0, Qt::Checked);
      // The order counts: the campaign is stored, the campaign list is reloaded with it, and only
      // then does the screen move on from the first recipient.
      ecran->ImageSave_Click();
      ecran->ChargerListeCampagnes();
      ecran->Suivant_Click();
      return;
    }
    if (mode == u"apercu") {
      (void)base->Executer(QStringLiteral("UPDATE Modeles SET Contenu = '<html><body><h2>Offre d''été « 2026 »</h2><p>Chère "
                                          "cliente, découvrez nos prix.</p></body></html>', Sujet = 'Offre « été »' WHERE NomModele LIKE 'Offre%'"));
      // Row 0 was already current before the UPDATE, and setting the same row again emits no
      // change signal. Going to row 1 and back makes the selection really change, so that the new
      // HTML gets loaded.
      ecran->ListeModeles()->setCurrentRow(1);
      ecran->ListeModeles()->setCurrentRow(0);
      return;
    }
    if (mode == u"courrier") {
      (void)base->Executer(QStringLiteral(
          "INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES ('Lettre « été »', 1, '<!DOCTYPE html>\r\n<html><body>"
          "<p>#raisonsociale#<br>#adresse1#<br>#cp# #ville#</p><p>Le #date#,</p><p>Chère Madame, cher Monsieur #nom#,</p>"
          "<p>Nous vous présentons notre offre d''été « 2026 ».</p></body></html>')"));
      ecran->TypeAdr();
      // The letter is found by the start of its name, whatever its row. The loop does not stop at
      // a match, so the last one would win; one seeded template starts with Lettre.
      for (int i = 0; i < ecran->ListeModeles()->count(); ++i)
        if (ecran->ListeModeles()->item(i)->text().startsWith(QStringLiteral("Lettre"))) ecran->ListeModeles()->setCurrentRow(i);
      for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) (*it)->setCheckState(0, Qt::Checked);
      ecran->ImageSave_Click();
      ecran->ChargerListeCampagnes();
      // The exit timer goes on counting while the confirmation waits, so the answer has to come
      // within the requested seconds.
      ecran->ImageStart_Click();
      return;
    }
    if (mode == u"echec") {
      // No message is sent: the failure text is simply handed to the bottom bar. The method is
      // named by a string, so the compiler will not notice if AfficherInfo is renamed.
      Fenetres::Appeler(QStringLiteral("FormBasDePage"), "AfficherInfo(QString)", QStringLiteral("L'envoi du message a échoué"));
      return;
    }
    // miseenplace gets this far too and skips the block, which leaves its campaign unsaved on the
    // screen.
    if (mode == u"stockee") {
      ecran->ImageSave_Click();
      ecran->ChargerListeCampagnes();
    }
  });
  // Counted from the start, like the set-up delay. The affaires modes need more than 7.5 seconds
  // to show their deal: 1500 ms before the set-up, then 6000 ms for the person to click.
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
