// The calendar's child window in the main window: it opens in the part the
// bottom bar and the agenda panel leave free, and a click on one of its side
// captions leaves it where and as large as it is.

#include "FenetrePrincipaleTest.h"
#include "agenda/FormNewCal.h"
#include "agenda/TracePlanning.h"
#include "core/Fenetres.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

// What the screen shows lies whole in the client area its child window
// gives it: the side frames ("Types d'actions" down to its lowest border),
// the day columns, the arrows. Image2 only marks, by its left edge, how far
// the planning's bars reach.
void ControlesDansLEcran(const FormNewCal& calendrier, const std::string& quand) {
  for (const QWidget* controle : calendrier.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!controle->isVisible()) continue;
    const std::string nom = controle->objectName().toStdString();
    if (controle->objectName() == u"Image2")
      EXPECT_LT(controle->x(), calendrier.width()) << quand << ": " << nom;
    else
      EXPECT_TRUE(calendrier.rect().contains(controle->geometry()))
          << quand << ": " << nom << " at " << controle->geometry().bottom() << "/" << controle->geometry().right() << " in "
          << calendrier.height() << "x" << calendrier.width();
  }
}

// The main window at a size in twips, the calendar opened afresh by its
// icon.
class CalendrierEnPlaceTest : public FenetrePrincipaleTest {
 protected:
  FormNewCal* OuvrirCalendrier(int largeur, int hauteur) {
    Fenetres::Decharger(QStringLiteral("FormNewCal"));
    Taille(largeur, hauteur);
    Cliquer(2);
    QCoreApplication::processEvents();
    return qobject_cast<FormNewCal*>(Fenetres::Instance(QStringLiteral("FormNewCal")));
  }
};

TEST_F(CalendrierEnPlaceTest, LeCalendrierResteDansLaPlaceLibreApresUnClicSurUnLibelle) {
  struct Cas {
    int largeur;
    int hauteur;
    bool agenda;
  };
  // 1600 x 1000 and 1280 x 800 pixels, and a window just wide enough for the
  // agenda panel by its width alone: there the company card has no room
  // beside the panel, which stays closed.
  const Cas cas[] = {{24000, 15000, true}, {19200, 12000, false}, {19000, 13000, false}};
  for (const Cas& c : cas) {
    FormNewCal* calendrier = OuvrirCalendrier(c.largeur, c.hauteur);
    QWidget* fenetre = Fenetres::Enveloppe(QStringLiteral("FormNewCal"));
    const QWidget* bas = Fenetres::Enveloppe(QStringLiteral("FormBasDePage"));
    const QWidget* agenda = Fenetres::Enveloppe(QStringLiteral("FormListeActions"));
    ASSERT_TRUE(calendrier && fenetre && bas) << c.largeur;
    ASSERT_EQ(agenda != nullptr && agenda->isVisible(), c.agenda) << c.largeur;
    EXPECT_LT(fenetre->geometry().bottom(), bas->y()) << c.largeur << ": over the bottom bar";
    if (agenda) EXPECT_LT(fenetre->geometry().right(), agenda->x()) << c.largeur << ": over the agenda panel";
    EXPECT_EQ(fenetre->pos(), QPoint(0, 0));
    ControlesDansLEcran(*calendrier, std::to_string(c.largeur));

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
    ControlesDansLEcran(*calendrier, std::to_string(c.largeur) + " after the captions");
  }
}

// The bar's window left taller than the bar (the layout keeps a taller
// window where it is): the calendar still ends above it, at each size.
TEST_F(FenetrePrincipaleTest, LeCalendrierFinitAuDessusDeLaBarreDuBasMemePlusHaute) {
  struct Cas {
    int largeur;
    int hauteur;
    int facteurBarre;
  };
  const Cas cas[] = {{24000, 15000, 1}, {24000, 15000, 3}, {19200, 12000, 2}};
  QWidget* bas = Fenetres::Enveloppe(QStringLiteral("FormBasDePage"));
  ASSERT_NE(bas, nullptr);
  const int hauteurBarre = bas->height();
  for (const Cas& c : cas) {
    const std::string quand = std::to_string(c.largeur) + " x" + std::to_string(c.facteurBarre);
    Fenetres::Decharger(QStringLiteral("FormNewCal"));
    Taille(c.largeur, c.hauteur);
    bas->resize(bas->width(), hauteurBarre * c.facteurBarre);
    F().Retailler();
    QCoreApplication::processEvents();
    ASSERT_GT(bas->y(), 0) << quand;
    Cliquer(2);
    QCoreApplication::processEvents();
    auto* calendrier = qobject_cast<FormNewCal*>(Fenetres::Instance(QStringLiteral("FormNewCal")));
    QWidget* fenetre = Fenetres::Enveloppe(QStringLiteral("FormNewCal"));
    ASSERT_TRUE(calendrier && fenetre) << quand;
    EXPECT_LT(fenetre->geometry().bottom(), bas->y()) << quand << ": over the bottom bar";
    ControlesDansLEcran(*calendrier, quand);
  }
}

// The captions of the two side frames ("Types d'actions", "Tâches
// programmées", "Suivi d'activité", "Utilisateurs") show whole, with a gap
// before their frame's right border, down to 1280 x 800, where the stretch
// makes their labels narrower than their bold text.
TEST_F(CalendrierEnPlaceTest, LesLibellesDesCadresLaterauxTiennentDansLeurCadre) {
  for (const int largeur : {24000, 19200, 19000}) {
    FormNewCal* calendrier = OuvrirCalendrier(largeur, largeur * 5 / 8);
    ASSERT_NE(calendrier, nullptr) << largeur;
    for (const int index : {0, 1, 2, 4}) {
      const QLabel* libelle = calendrier->LabelFree(index);
      const QWidget* cadre = libelle->parentWidget();
      const std::string quoi = std::to_string(largeur) + " / " + libelle->text().toStdString();
      const int texte = QFontMetrics(libelle->font()).horizontalAdvance(libelle->text());
      EXPECT_LE(texte, libelle->contentsRect().width()) << quoi << ": the caption is cut";
      // The frame's border is 1 px; at least 2 px of white before it.
      EXPECT_LE(libelle->x() + texte, cadre->width() - 3) << quoi << ": the caption touches the frame";
      EXPECT_TRUE(libelle->font().bold()) << quoi;
      EXPECT_GE(libelle->font().pointSizeF(), 6) << quoi;
    }
  }
}

// The planning entered by a click on "Plan": its frame lies in the screen
// and its strip of day numbers stops, on a whole day, where the bars stop.
TEST_F(CalendrierEnPlaceTest, LaBandeDesJoursDuPlanningTientDansLEcran) {
  for (const int largeur : {24000, 19200}) {
    FormNewCal* calendrier = OuvrirCalendrier(largeur, largeur * 5 / 8);
    ASSERT_NE(calendrier, nullptr) << largeur;
    QLabel* plan = calendrier->LabelFree(9);
    ASSERT_TRUE(plan->isVisible()) << largeur;
    Souris::Cliquer(plan, plan->rect().center());
    QCoreApplication::processEvents();
    ASSERT_EQ(calendrier->ModeVue(), Calendrier::Vue::Planning) << largeur;
    const QWidget* cadre = calendrier->FramePlanning();
    const QLabel* bande = calendrier->NumJours();
    EXPECT_TRUE(calendrier->rect().contains(cadre->geometry())) << largeur;
    const QRect place(bande->mapTo(calendrier, QPoint(0, 0)), bande->size());
    const int jour = Twips::VersPixels(Calendrier::kLargeurJourPlanning);
    EXPECT_LE(place.right(), calendrier->Image2()->x()) << largeur << ": past the bars' limit";
    EXPECT_LE(place.right(), cadre->geometry().right()) << largeur << ": past the frame";
    EXPECT_EQ(place.width() % jour, 0) << largeur << ": a day cut";
    // The strip still reaches the last whole day before the limit.
    EXPECT_GE(place.right() + jour + 1, calendrier->Image2()->x()) << largeur;
  }
}

}  // namespace
