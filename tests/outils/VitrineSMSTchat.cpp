// The SMS window and the chat window over a database of awkward data (accents,
// apostrophes, empty and NULL values), shown for a person to look at:
// outil_vitrine_sms <folder>. It runs until closed.

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/FilPartage.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/ServicesDossiers.h"
#include "events/ModEvenements.h"
#include "mail/FormEnvoiSMS.h"
#include "mail/FormTchat.h"
#include "mail/NomsMail.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cstdio>

namespace {

// A refused write is reported on stderr and the run goes on, so a failed insert costs one row on
// screen and not the whole session.
void Exiger(bool ok) {
  if (!ok) std::fprintf(stderr, "écriture refusée par la base\n");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Hélène d'Arcy"));
  {
    // The block drops this handle before the windows are loaded. Each insert passes through Exiger
    // on its own, so a refusal leaves the other rows in place.
    auto base = OuvrirBase();
    Exiger(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Mobile, Telephone) VALUES "
                                         "(7, 'Jean', 'Martin', '06 12 34 56 78', NULL)")));
    // The names are bound as parameters, so their apostrophes need no doubling as they would
    // inside the SQL text. One name is empty on purpose.
    for (const char* nom : {"Relance d'impayé", "Confirmation RDV – été", "", "Vœux de fin d'année"})
      Exiger(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES (?, '6', ?)"),
                            {QString::fromUtf8(nom), QStringLiteral("Bonjour #Prenom#")}));
    // One reading of the clock serves both dates of all the events below, so the rows differ only
    // by their user.
    const QString maintenant = Horloge::MaintenantTexteBase();
    for (const char* nom : {"Hélène d'Arcy", "Zoé Lefèvre", "Marc O'Neil", "Planning", "", "Systeme"})
      Exiger(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                           "Detail) VALUES (7, ?, ?, ?, 'Appel téléphonique vers M. Petit')"),
                            {maintenant, maintenant, QString::fromUtf8(nom)}));
    Exiger(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, ComputerName, Droits) VALUES "
                                         "('Zoé Lefèvre', 'POSTE-ACCUEIL', '1;1;1;1;1;1;1;1;1;1;1;1;')")));
  }
  // The thread is written before the chat window exists. Each message follows a "§"; the third one
  // names a person before " > ".
  Exiger(Fichiers::EcrireFichier(
      FilPartage::Chemin(),
      QStringLiteral("§09:12 ZL : Bonjour à tous, café à 10 h ?§09:14 MO : D'accord, j'arrive !§"
                     "09:15 HD : Zoé Lefèvre > Pensez au dossier « Lambert & Fils »"),
      0));

  // The reader and both window factories are in place before AuPremierPlan asks for a window by
  // name.
  DefinirLecteurTypeEvenement([](const QString& detail) { return TypeEvenement(detail); });
  EnregistrerFormEnvoiSMS();
  Fenetres::Enregistrer(NomsMail::FormTchat::Nom, [] { return new FormTchat; });
  QWidget* sms = Fenetres::AuPremierPlan(NomsMail::FormEnvoiSMS::Nom);
  Fenetres::Appeler(NomsMail::FormEnvoiSMS::Nom, NomsMail::FormEnvoiSMS::PrendreContact, QStringLiteral("1"));
  // The text goes in after PrendreContact, so the sample message is what stays in the box whatever
  // that call does to it.
  sms->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))
      ->setPlainText(QStringLiteral("Bonjour Jean, votre RDV est confirmé à 14 h. À +"));
  sms->move(40, 40);
  auto* tchat = qobject_cast<FormTchat*>(Fenetres::AuPremierPlan(NomsMail::FormTchat::Nom));
  tchat->move(40, 420);
  // Row 3 is the fourth of the list; item() gives null when there are fewer rows, and the window
  // then stays without a selection. setCurrentItem does not emit itemClicked, so the click handler
  // is called by hand.
  if (QListWidgetItem* zoe = tchat->ListeUtilisateurs()->item(3)) {
    tchat->ListeUtilisateurs()->setCurrentItem(zoe);
    tchat->ListeUtilisateurs_ItemClick(zoe);
  }
  return application.exec();
}
