// The desktop mail program's exchanges in the real main window on messy
// data, over the in-memory Outlook, for a person to look at under a display:
// outil_vitrine_outlook calendrier|mails|contacts <seconds>.
// calendrier: the calendar's synchronisation button, then the next week with
// the imported appointments; mails: the import of the last three days' mails,
// ending on the assistant; contacts: the assistant's "Importer" of the
// contacts folder, ending on "Traitement terminé".

#include "PosteCaptures.h"
#include "agenda/FormNewCal.h"
#include "companies/FormProspect.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "import/FormAssistImportSoc.h"
#include "platform/outlook/OutlookMemoire.h"
#include "shell/BandeauMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"
#include "shell/ImageBande.h"
#include "sync/ModOutlook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Replays three exchanges with the mail program against an in-memory Outlook filled with
// appointments, mails and contacts. The small helpers build these items, and Cliquer stands in for
// the user's mouse on the program's own controls. main fixes the clock, starts the main window,
// installs the in-memory gateway and fills it, all before the event loop runs. A timer then plays
// the one exchange chosen by the mode. The dates of the items are chosen to fit the fixed clock,
// so they have to be changed together.
void Cliquer(QWidget* controle) {
  const QPointF point = QRectF(controle->rect()).center();
  // A move comes before the press, as with a real mouse, for controls that react to hovering. The
  // move carries no button, and the release reports no button still held, which is how Qt
  // describes a real click.
  for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent evenement(type, point, controle->mapToGlobal(point), bouton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(controle, &evenement);
  }
  // Handles the events that the click left in the queue, so that their effects are in place before
  // the caller goes on.
  QCoreApplication::processEvents();
}

void RendezVous(Outlook::OutlookMemoire& outlook, const QDateTime& debut, int duree, const QString& sujet,
                const QString& lieu = QString(), bool prive = false) {
  Outlook::RendezVous r;
  r.debut = debut;
  r.duree = duree;
  r.sujet = sujet;
  r.lieu = lieu;
  r.prive = prive;
  outlook.AjouterRendezVous(r);
}

// Writes the mail as a file and hands its path to the in-memory Outlook. The number gives both the
// file name and the Message-ID, so it must differ for each mail of a folder, or the second would
// overwrite the first. When the file cannot be created, the mail is left out without a message.
void Mail(Outlook::OutlookMemoire& outlook, const QString& dossier, int n, const QDateTime& envoye, const QString& de,
          const QString& sujet) {
  const QString chemin = dossier + QStringLiteral("/%1.eml").arg(n);
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return;
  // The number is put in first, then the three texts in a single call, so a % sign inside a sender
  // or subject is not taken for a placeholder. The bytes are UTF-8 to agree with the charset
  // declared in the header.
  f.write(QStringLiteral("Message-ID: <%1@client.fr>\r\nDate: %2\r\nFrom: %3\r\nTo: Jean Dupont <jdupont@brennix.test>\r\n"
                         "Subject: %4\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                         "Content-Transfer-Encoding: 8bit\r\n\r\nBonjour,\r\nvoici « l'offre » d'été.\r\n")
              .arg(n)
              .arg(envoye.toString(Qt::RFC2822Date), de, sujet)
              .toUtf8());
  // Closed before the path is handed over, so that a reader finds the whole text on disk.
  f.close();
  outlook.AjouterMail(chemin, envoye);
}

// Builds a contact from property names and values. A property that is not listed stays absent
// rather than empty, which is how the second contact below comes to have no company and no
// address.
Outlook::Contact Element(std::initializer_list<std::pair<const char*, QString>> proprietes) {
  Outlook::Contact c;
  for (const auto& [nom, valeur] : proprietes) c.proprietes.insert(QString::fromLatin1(nom), valeur);
  c.creation = QDateTime(QDate(2019, 4, 2), QTime(15, 20));
  return c;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("calendrier");
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  // Fixed before anything else reads the time. 19 December 2026 is a Saturday, so the appointments
  // of the 21st to the 23rd fall in the following week, and the mails of the 17th and the 19th lie
  // within the three days asked for below.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  FenetrePrincipale* fenetre = DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville, Categorie) VALUES ('L''Œuvre « Réunie »', NULL, "
                                      "'CLIENTS')"));
  (void)base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
                                      "(1, '2026-12-21 10:00:00', '2026-12-01 09:00:00', 'jdupont', 'Réunion d''équipe « bilan »')"));
  // The program gets this same shared object as its gateway, and the items are added through it
  // below.
  auto outlook = std::make_shared<Outlook::OutlookMemoire>();
  Outlook::DefinirPasserelleOutlook(outlook);
  RendezVous(*outlook, QDateTime(QDate(2026, 12, 21), QTime(14, 0)), 90, QStringLiteral("Visite « chantier » chez l'Éditeur"),
             QStringLiteral("Quai d'Orsay"));
  // The subject holds a semicolon, angle brackets and an ampersand, to show how separators and
  // markup characters come through the import.
  RendezVous(*outlook, QDateTime(QDate(2026, 12, 22), QTime(9, 30)), 60, QStringLiteral("Point ; budget <2027> & suivi"));
  // The empty place is written out only to reach the last argument, which marks the appointment as
  // private.
  RendezVous(*outlook, QDateTime(QDate(2026, 12, 23), QTime(12, 30)), 45, QStringLiteral("Déjeuner"), QString(), true);
  const QString boite = poste.path() + QStringLiteral("/boite");
  // QFile creates no folders, so without this one both mails would be skipped.
  QDir().mkpath(boite);
  Mail(*outlook, boite, 1, QDateTime(QDate(2026, 12, 19), QTime(8, 12)), QStringLiteral("Zoé O'Neil <zoe@oeuvre.fr>"),
       QStringLiteral("Réponse à « l'offre »"));
  Mail(*outlook, boite, 2, QDateTime(QDate(2026, 12, 17), QTime(17, 40)), QStringLiteral("Hélène & Fils <contact@helene.fr>"),
       QStringLiteral("Devis n°12 ; relance"));
  const Outlook::Dossier contacts = outlook->DossierContacts().Valeur();
  // The last name and first name are the other way round from the full name, and the body mixes a
  // date, a name and a time in free text.
  outlook->CreerContact(contacts, Element({{"CompanyName", QStringLiteral("Café Rivière")},
                                           {"FullName", QStringLiteral("Marie Durand")},
                                           {"LastName", QStringLiteral("Marie")},
                                           {"FirstName", QStringLiteral("Durand")},
                                           {"Email1Address", QStringLiteral("marie@cafe-riviere.fr")},
                                           {"Body", QStringLiteral("Le 12/03/2010 appel de M. Martin 14h30")}}));
  outlook->CreerContact(contacts, Element({{"FullName", QStringLiteral("Jean-Noël d'Arcy")},
                                           {"LastName", QStringLiteral("d'Arcy")},
                                           {"FirstName", QStringLiteral("Jean-Noël")}}));
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  // The company was inserted by SQL after the main window had started, so the list is loaded again
  // to show it.
  if (auto* prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")))) prospect->InitListe();

  // Capturing by reference holds because exec runs inside main, so the mode and the window pointer
  // outlive the timer.
  QTimer::singleShot(1500, [&] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    if (mode == u"mails") {
      RecupererMailsOutlook(3, QStringLiteral("defaut"));
      return;
    }
    if (mode == u"contacts") {
      auto* assistant = qobject_cast<FormAssistImportSoc*>(Fenetres::AuPremierPlan(QStringLiteral("FormAssistImportSoc")));
      if (!assistant) return;
      assistant->PreparerSource(3, 2, 840);
      // The click waits for a second timer, which gives the assistant half a second on screen
      // before the import starts. The button is the timer's context, so nothing is clicked if it
      // has gone by then.
      if (auto* importer = assistant->findChild<QAbstractButton*>(QStringLiteral("BoutonDNL5")))
        QTimer::singleShot(500, importer, [importer] { Cliquer(importer); });
      return;
    }
    // Reached by the calendar mode and by any unknown mode, since the two others return above. The
    // menu icon is clicked before the calendar window is looked up, and the synchronisation runs
    // before the move to the next week.
    Cliquer(fenetre->Bandeau().IconeMenu(2));
    auto* calendrier = qobject_cast<FormNewCal*>(Fenetres::Instance(QStringLiteral("FormNewCal")));
    if (!calendrier) return;
    calendrier->ImageSynchro_Click();
    // The appointments are in the next week.
    if (auto* suivant = calendrier->findChild<QLabel*>(QStringLiteral("Suivant"))) Cliquer(suivant);
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
