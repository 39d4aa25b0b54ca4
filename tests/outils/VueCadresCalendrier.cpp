// The calendar's event boxes under a scripted mouse, for a person to look
// at under a display: outil_cadres_calendrier glisser|survol <seconds>.
// "glisser" holds an event lifted over Friday at 10:15; "survol" rests the
// pointer on it.

#include "agenda/FormListeActions.h"
#include "agenda/FormNewCal.h"
#include "core/BaseDonnees.h"
#include "core/ControlesPartages.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "shell/CadreEvt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Delivers the event directly and returns once the widget has handled it. The point is in the
// widget's own coordinates; bouton is the button that causes the event, so a move passes NoButton
// there and lists the held buttons in tenus.
void Souris(QWidget* w, QEvent::Type genre, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons tenus) {
  QMouseEvent e(genre, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, tenus, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  Principale::ListeUtilisateurs = {QStringLiteral("anne"), QStringLiteral("martin")};
  // The clock stands at Tuesday 10 March 2026, 08:30, so the four events below, from the 10th to
  // the 13th, fall in the current week.
  Horloge::Fixer(QDateTime(QDate(2026, 3, 10), QTime(8, 30)));
  auto base = OuvrirBase();
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'L''Épicerie d''Yvette'), (2, 'ACME')"));
  // Returns the new event's number; the first one is kept in deplace to find its box on screen
  // later.
  const auto action = [&](qint64 soc, const char* date, const char* detail) {
    (void)base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                        "VALUES (?, ?, '2026-03-01 09:00:00', 'martin', ?)"),
                         {soc, QString::fromLatin1(date), QString::fromUtf8(detail)});
    return base->DernierNum();
  };
  const qint64 deplace = action(1, "2026-03-12 09:30:00", "Rendez-vous chez Mme d'Aubigné pour la commande « Pâques »");
  action(2, "2026-03-13 14:00:00", "Appeler le service comptable");
  action(-1, "2026-03-11 11:00:00", "Réunion d'équipe; bilan");
  action(2, "2026-03-10 16:00:00", "Facture à relancer");

  // The box factory and the main window are registered before the calendar is brought up. Here a
  // bare widget of a fixed size plays the main window.
  ControlesPartages::Definir(ControlesPartages::CadreEvt, [](QWidget* parent) { return new CadreEvt(parent); });
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
    auto* principale = new QWidget;
    principale->resize(1580, 940);
    return principale;
  });
  Fenetres::Charger(QStringLiteral("Principale"));
  EnregistrerFenetresAgenda();
  auto* ecran = static_cast<FormNewCal*>(Fenetres::AuPremierPlan(QStringLiteral("FormNewCal")));
  ecran->move(10, 10);
  // Any other word, or no argument, leads to the hover.
  const bool glisser = argc > 1 && QString::fromLatin1(argv[1]) == u"glisser";
  // Half a second leaves the event loop time to lay out the calendar. The box is recognised by its
  // "Data" property holding the event's number; if it is not among the visible ones nothing is
  // played.
  QTimer::singleShot(500, ecran, [=] {
    QWidget* cadre = nullptr;
    for (QWidget* c : ecran->CadresVisibles())
      if (c->property("Data").toLongLong() == deplace) cadre = c;
    if (!cadre) return;
    if (!glisser) {
      Souris(cadre, QEvent::MouseMove, QPoint(40, 12), Qt::NoButton, Qt::NoButton);
      return;
    }
    // The press is at x = 20 and the move goes to width + 10, so the pointer travels the box's
    // width less 10 pixels to the right: 140 for a box of 150. That carries it from Thursday
    // towards Friday.
    Souris(cadre, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
    Souris(cadre, QEvent::MouseMove, QPoint(cadre->width() + 10, 10), Qt::NoButton, Qt::LeftButton);
    // Down a pixel at a time until the box's corner reads 10:15.
    for (int i = 0; i < 200; ++i) {
      // DateSousCurseur is given the corner in twips, at 15 to the pixel. The points sent are
      // relative to the box, pressed at y = 10: as the box follows, y = 11 asks for one more pixel
      // each time. The limit of 200 ends the loop if 10:15 is never met. No release is sent, so
      // the event stays lifted.
      const QString sous = ecran->DateSousCurseur(cadre->x() * 15, cadre->y() * 15);
      if (sous.endsWith(QStringLiteral("10:15"))) break;
      Souris(cadre, QEvent::MouseMove, QPoint(20, 11), Qt::NoButton, Qt::LeftButton);
    }
  });
  QTimer::singleShot(argc > 2 ? QString::fromLatin1(argv[2]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
