// The calendar in the real main window on messy data, for a person to look
// at under a display: outil_vitrine_calendrier semaine|planning|suivant
// <seconds>. The calendar is opened by a click on its band icon, beside the
// agenda panel; planning: then a click on its "Plan" caption; suivant: then
// a click on the next-week arrow.

#include "PosteCaptures.h"
#include "agenda/FormNewCal.h"
#include "companies/FormProspect.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/TraductionsQt.h"
#include "shell/BandeauMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"
#include "shell/ImageBande.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Fills a new database with companies and events whose texts hold quotes, accents, angle brackets
// or nothing, then reaches the calendar by simulated clicks in the main window. Remplir writes the
// rows before the company screen and the calendar are opened. Cliquer delivers each click directly
// to a widget, so main can look for the calendar as soon as it returns. One timer plays the clicks
// after the window has had time to settle, and another ends the program.
void Remplir(Base& base) {
  // These names are pasted into the SQL text, hence the doubled apostrophes; the event details
  // further down are bound and keep single ones.
  for (const char* nom : {"L''Œuvre « Réunie »", "Hélène & Fils", "Bâtir <Sud> d''Arcy", "PARTICULIER Zoé Müller", "Ételle"})
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville, Categorie) VALUES ('%1', NULL, 'CLIENTS')")
                            .arg(QString::fromUtf8(nom)));
  (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (NULL)"));
  // soc counts on the companies being numbered from 1 in the order of insertion. The default user
  // is the one PreparerPosteCaptures puts in USERNAME.
  const auto action = [&](int soc, const char* date, const char* detail, const char* qui = "jdupont") {
    (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                       "VALUES (?, ?, '2026-12-01 09:00:00', ?, ?)"),
                        {soc, QString::fromLatin1(date), QString::fromUtf8(qui), QString::fromUtf8(detail)});
  };
  action(1, "2026-12-19 09:30:00", "Appeler Zoé O'Neil pendant 1 heure pour « l'Œuvre »");
  action(2, "2026-12-21 10:00:00", "Réunion d'équipe « bilan » chez Hélène");
  action(3, "2026-12-22 14:00:00", "Envoyer le devis n°12; relance <urgent> & suivi");
  action(4, "2026-12-26 11:00:00", "Rendez-vous à l'Œil de « Zoé »");
  action(5, "2026-12-28 16:00:00", "");
  // The length of these entries is written only in their text. Counting the first day, 10 days
  // from 15 December end on the 24th, and 40 days from 4 January end on 12 February.
  action(1, "2026-12-15 09:00:00", "Chantier d'hiver pendant 10 jours", "Planning");
  action(2, "2026-12-23 09:00:00", "Inventaire « fin d'année » pendant 3 jours", "Planning");
  action(3, "2027-01-04 09:00:00", "Salon de l'Habitat pendant 40 jours", "Planning");
}

void Cliquer(QWidget* controle) {
  const QPointF point = QRectF(controle->rect()).center();
  for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // A move has no button that caused it. The press reports the left button as held, while the
    // release names it as the cause but no longer as held, as Qt does for a real click.
    const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent evenement(type, point, controle->mapToGlobal(point), bouton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(controle, &evenement);
  }
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("semaine");
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  // 19 December 2026 is a Saturday, so the events of the 21st, 22nd and 26th fall in the following
  // Monday-to-Sunday week.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
  QTemporaryDir poste;
  // The folders must be in the environment before the main window starts and the base is opened.
  PreparerPosteCaptures(poste);
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  FenetrePrincipale* fenetre = DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  Remplir(*base);
  if (auto* prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")))) prospect->InitListe();

  // Capturing by reference is sound here because main's variables live until exec returns.
  QTimer::singleShot(1500, [&] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    Cliquer(fenetre->Bandeau().IconeMenu(2));
    auto* calendrier = qobject_cast<FormNewCal*>(Fenetres::Instance(QStringLiteral("FormNewCal")));
    if (!calendrier) return;
    if (mode == u"planning") Cliquer(calendrier->LabelFree(9));
    if (mode == u"suivant")
      if (auto* suivant = calendrier->findChild<QLabel*>(QStringLiteral("Suivant"))) Cliquer(suivant);
  });
  // The program ends at this time even if the calendar was not found.
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
