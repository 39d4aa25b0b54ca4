// The calendar's child window in the main window: it opens in the part the
// bottom bar and the agenda panel leave free, and a click on one of its side
// captions leaves it where and as large as it is.

#include "FenetrePrincipaleTest.h"
#include "agenda/FormNewCal.h"
#include "core/Fenetres.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

TEST_F(FenetrePrincipaleTest, LeCalendrierResteDansLaPlaceLibreApresUnClicSurUnLibelle) {
  struct Cas {
    int largeur;
    int hauteur;
  };
  // 1600 x 1000 and 1280 x 800 pixels, and a window just wide enough for the
  // agenda panel.
  const Cas cas[] = {{24000, 15000}, {19200, 12000}, {19000, 13000}};
  for (const Cas& c : cas) {
    Fenetres::Decharger(QStringLiteral("FormNewCal"));
    Taille(c.largeur, c.hauteur);
    Cliquer(2);
    QCoreApplication::processEvents();
    auto* calendrier = qobject_cast<FormNewCal*>(Fenetres::Instance(QStringLiteral("FormNewCal")));
    QWidget* fenetre = Fenetres::Enveloppe(QStringLiteral("FormNewCal"));
    const QWidget* bas = Fenetres::Enveloppe(QStringLiteral("FormBasDePage"));
    const QWidget* agenda = Fenetres::Enveloppe(QStringLiteral("FormListeActions"));
    ASSERT_TRUE(calendrier && fenetre && bas && agenda) << c.largeur;
    ASSERT_TRUE(agenda->isVisible()) << c.largeur;
    EXPECT_LT(fenetre->geometry().bottom(), bas->y()) << c.largeur << ": over the bottom bar";
    EXPECT_LT(fenetre->geometry().right(), agenda->x()) << c.largeur << ": over the agenda panel";
    EXPECT_EQ(fenetre->pos(), QPoint(0, 0));

    // The captions that only choose whose calendar is shown: "Types
    // d'actions", "Tâches programmées", "Suivi d'activité", "Utilisateurs",
    // "Semaine", "Mois".
    const QRect avant = fenetre->geometry();
    const QSize ecran = calendrier->size();
    for (const int index : {0, 1, 2, 4, 6, 7}) {
      QLabel* libelle = calendrier->LabelFree(index);
      Souris::Cliquer(libelle, libelle->rect().center());
      QCoreApplication::processEvents();
      EXPECT_EQ(fenetre->geometry(), avant) << c.largeur << " / " << libelle->text().toStdString();
      EXPECT_EQ(calendrier->size(), ecran) << c.largeur << " / " << libelle->text().toStdString();
    }
  }
}

}  // namespace
