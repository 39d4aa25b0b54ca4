// Shows the calendar screen on a seeded journal, with messy data, for a
// person to look at under a display:
// outil_calendrier semaine|mois|planning <seconds> [imprimer]; with
// "imprimer" the print button is pressed once the view is shown.

#include "TemoinPrincipale.h"
#include "agenda/FormListeActions.h"
#include "agenda/FormNewCal.h"
#include "core/BaseDonnees.h"
#include "core/ControlesPartages.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "shell/CadreEvt.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  // TEMP points into the temporary folder, which is deleted with its content when main returns.
  qputenv("TEMP", QFile::encodeName(dossier.path()));
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  Principale::ListeUtilisateurs = {QStringLiteral("anne"), QStringLiteral("Marie Dupont"), QStringLiteral("martin"), QStringLiteral("Systeme")};
  // Thursday 12 March 2026, 10:00. The dated rows below run from Monday 9 to Friday 13, so the
  // week view has something on each working day, both before and after the present hour.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
  auto base = OuvrirBase();
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES (1, 'ACME', 'Clients'), "
                                      "(2, 'L''Été Doré', 'Prospects'), (3, 'PARTICULIER Jean-Noël d''Arcy', ''), (4, 'Fantôme', 'DELETED'), (5, 'Bâtir <Sud> & Fils', 'Clients')"));
  // Values are bound, so quotes and line breaks in the details reach the table unchanged. All rows
  // get the same creation date unless a fifth argument is given.
  const auto action = [&](qint64 soc, const char* date, const char* detail, const char* creation = "2026-03-01 09:00:00") {
    (void)base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES (?, ?, ?, 'martin', ?)"),
                         {soc, QString::fromLatin1(date), QString::fromLatin1(creation), QString::fromUtf8(detail)});
  };
  action(1, "2026-03-12 09:30:00", "Appeler M. Dupont pendant 1 heure pour le contrat « Été »");
  action(2, "2026-03-09 10:00:00", "Réunion d'équipe sur l'offre");
  action(3, "2026-03-10 19:00:00", "Rendez-vous chez M. d'Arcy");
  action(3, "2026-03-10 14:00:00", "Envoyer le devis n°12; relance");
  action(1, "2026-03-11 11:00:00", "Appel fournisseur\r\nTâche exécutée le 11/03/2026 par martin");
  // Company 4 has the category DELETED; its text says what to check on screen, that this row does
  // not show.
  action(4, "2026-03-11 15:00:00", "Ne doit pas paraître");
  // No company has the number -1, so this event has no name to join to.
  action(-1, "2026-03-13 16:00:00", "Congés l'après-midi");
  action(2, "2026-03-12 14:00:00", "Facture à envoyer");
  action(1, "2026-03-12 16:00:00", "Formation Excel de l'équipe");
  // The angle brackets and "&" in both the detail and the company's name show whether a view takes
  // plain data for markup.
  action(5, "2026-03-09 09:00:00", "Visite du chantier <B> & devis pendant 30 minutes");
  // The recurring entry is a comma-separated text. It starts on 02/03/2026, a Monday, in line with
  // its wording, and it is set before the screen is loaded.
  Principale::Recurrents = {QStringLiteral("99,,martin,02/03/2026 08:00:00,2,01/03/2026 09:00:00,31/12/2030,POINT HEBDO TOUS LES LUNDIS  ")};

  ControlesPartages::Definir(ControlesPartages::CadreEvt, [](QWidget* parent) { return new CadreEvt(parent); });
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
    auto* principale = new TemoinPrincipale(60);
    principale->resize(1580, 940);
    return principale;
  });
  Fenetres::Charger(QStringLiteral("Principale"));
  EnregistrerFenetresAgenda();
  auto* ecran = static_cast<FormNewCal*>(Fenetres::AuPremierPlan(QStringLiteral("FormNewCal")));
  ecran->move(10, 10);
  // The click handlers are called directly to change view. With "semaine", an unknown word or no
  // argument, the screen keeps the view it opened with.
  if (argc > 1 && QString::fromLatin1(argv[1]) == u"mois") ecran->Image9_Click();
  if (argc > 1 && QString::fromLatin1(argv[1]) == u"planning") ecran->LabelFree_Click(9);
  // Printing waits one second so that the chosen view is painted first. It is the third argument,
  // so the seconds must be given too, and be more than 1 for the press to come before the exit
  // below.
  if (argc > 3 && QString::fromLatin1(argv[3]) == u"imprimer") QTimer::singleShot(1000, ecran, &FormNewCal::ImageImprimer_Click);
  // Without a duration the screen closes after 8 seconds.
  QTimer::singleShot(argc > 2 ? QString::fromLatin1(argv[2]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
