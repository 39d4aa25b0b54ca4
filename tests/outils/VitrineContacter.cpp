// The mail screens as the company screen and the contact card open them, over
// a database of awkward data (accents, apostrophes, « », empty and NULL
// values), shown for a person to look at: outil_vitrine_contacter <folder>.
// The contact card's "Appeler" and "SMS" buttons are pressed and released as
// a user does, and the card's mail command opens the composer. It runs until
// closed.

#include "PosteCaptures.h"
#include "companies/CommandesListe.h"
#include "companies/FormContact.h"
#include "companies/FormProspect.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/Environnement.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Seeds one company with two contacts, then opens the company screen, the contact card and the
// call, SMS and mail windows, moving each to its own spot so that they can be looked at together.
// The steps form a chain: the card needs the number of the contact just inserted, and the buttons
// are looked up on the open card. A refused insert or an absent button is reported on stderr and
// the run goes on, whereas a missing company screen or card ends it with code 1.
void Exiger(bool ok) {
  if (!ok) std::fprintf(stderr, "écriture refusée par la base\n");
}

// Both events are delivered before the function returns, so main can place the resulting window
// right after. A push button counts as clicked only when the release falls inside it, hence the
// centre for both events.
void Cliquer(QWidget* bouton) {
  if (!bouton) {
    std::fprintf(stderr, "bouton absent\n");
    return;
  }
  const QPointF centre = QRectF(bouton->rect()).center();
  QMouseEvent appui(QEvent::MouseButtonPress, centre, bouton->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(bouton, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, centre, bouton->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(bouton, &relache);
}

// Does nothing when Enveloppe gives no widget for that name, so a window that did not open is
// passed over.
void Placer(const char* nom, int x, int y) {
  if (QWidget* fenetre = Fenetres::Enveloppe(QString::fromLatin1(nom))) fenetre->move(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  // Comes after the workstation is prepared, so the base goes to the given folder and remains
  // after the run, while poste is deleted at the end.
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Principale::CheminInitial = Environnement::CheminInitial();
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Hélène d'Arcy"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("helene@brennix.fr"));
  qint64 contact = 0;
  {
    auto base = OuvrirBase();
    Exiger(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, Email, Telephone) "
                                         "VALUES (7, 'L''Atelier « Réuni » & Fils', 'Client', 'Zoé L''Hôte', "
                                         "'zoe@atelier-reuni.fr', NULL)")));
    Exiger(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Email, Telephone, Mobile) VALUES "
                                         "(7, 'Zoé', 'L''Hôte', 'zoe@atelier-reuni.fr', '02 98 12 34 56', '06 12 34 56 78')")));
    // Has to be read before the next insert, after which the last number would be that of the
    // contact without a first name.
    contact = base->DernierNum();
    Exiger(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Email, Telephone, Mobile) VALUES "
                                         "(7, NULL, 'Œuvre « sans prénom »', '', NULL, '')")));
  }
  // Registers the windows by name before the first one is asked for, as the main window is not
  // started here.
  Demarrage::EnregistrerFenetres();
  auto* societes = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")));
  if (!societes) return 1;
  societes->AfficherItem(7);
  Placer("FormProspect", 0, 0);

  FormContact::Ouvrir(QStringLiteral("7"), QString::number(contact));
  QWidget* fiche = Fenetres::Instance(QStringLiteral("FormContact"));
  if (!fiche) return 1;
  Cliquer(fiche->findChild<QPushButton*>(QStringLiteral("Appeler")));
  Placer("FormAppelTel", 20, 20);
  Cliquer(fiche->findChild<QPushButton*>(QStringLiteral("EnvoyerSMS")));
  Placer("FormEnvoiSMS", 700, 20);
  CommandesListe::MenuProspectMail_Click(*societes);
  Placer("FormEnvoiMail", 300, 330);
  Placer("FormContact", 900, 420);
  return application.exec();
}
