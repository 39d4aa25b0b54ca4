// The backdrops: the cover over the main window's work area while the first
// screens load, and the black shadow behind the pop-ups.

#include "FenetrePrincipaleTest.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FondsEcran.h"
#include "shell/FormBlack.h"
#include "shell/PlacementTwips.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

using namespace Placement;

class FondsEcranTest : public FenetrePrincipaleTest {};

TEST_F(FondsEcranTest, LaCouvertureSePoseSurLaZoneDeTravailEtGardeSaPlace) {
  // Sizes here are in twips. The cover takes its place from the layout at this moment, so the size
  // has to be set before AuPremierPlan opens it.
  Taille(20000, 12000);
  QWidget* vide = Fenetres::AuPremierPlan(QStringLiteral("FormVide"));
  ASSERT_TRUE(vide && vide->isVisible());
  const QRect principale = RectanglePrincipale();
  const int travail = Hauteur(F().ZoneEcrans());
  const int bas = Hauteur(Fenetres::Enveloppe(QStringLiteral("FormBasDePage")));
  // The tolerance of 15 twips is one pixel at 96 dpi, enough to absorb the rounding between pixels
  // and twips.
  EXPECT_NEAR(Gauche(vide), principale.x() + 100, 15);
  // The test's all-users profile lies under a folder named ProgramData.
  ASSERT_TRUE(EstProgramData());
  EXPECT_NEAR(Haut(vide), principale.y() + principale.height() - travail - 100, 15);
  EXPECT_NEAR(Largeur(vide), principale.width() - 100, 15);
  EXPECT_NEAR(Hauteur(vide), principale.height() - Hauteur(F().menuWidget()) - bas - 450, 15);
  EXPECT_TRUE(vide->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(qRound(vide->windowOpacity() * 255), 255);
  const QRect avant = vide->geometry();
  // With a bigger main window, a cover that followed it would have changed its rectangle by now.
  Taille(22000, 13000);
  EXPECT_EQ(vide->geometry(), avant) << "the cover keeps its first geometry";
}

TEST_F(FondsEcranTest, UnClicFermeLaCouverture) {
  QWidget* vide = Fenetres::AuPremierPlan(QStringLiteral("FormVide"));
  // The point lies on the cover's bare surface, in its own coordinates. The two event calls let
  // the unloading finish before the state is read.
  Souris::Cliquer(vide, QPoint(20, 20));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormVide")));
  Fenetres::Decharger(QStringLiteral("FormVide"));  // closing it when it is not open does nothing
}

TEST_F(FondsEcranTest, ALaConsoleLaCouvertureFondEnSortantSansRetenirLaFermeture) {
  // Both session values must give the same outcome: the form unloaded at once and a picture left
  // on screen.
  for (const char* session : {"", "Console"}) {
    qputenv("SESSIONNAME", session);
    QWidget* vide = Fenetres::AuPremierPlan(QStringLiteral("FormVide"));
    ASSERT_TRUE(vide) << session;
    Fenetres::Decharger(QStringLiteral("FormVide"));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormVide"))) << session << ": the cover goes at once";
    // Its picture fades out in its place, taking no click.
    const QWidgetList images = QApplication::topLevelWidgets();
    // The picture is no registered screen, so it is looked for among the top-level windows by its
    // two traits: visible, and transparent to the mouse.
    const bool image = std::any_of(images.begin(), images.end(), [](QWidget* fenetre) {
      return fenetre->isVisible() && fenetre->testAttribute(Qt::WA_TransparentForMouseEvents);
    });
    EXPECT_TRUE(image) << session;
  }
}

TEST_F(FondsEcranTest, SansSonImageLeFondResteNoir) {
  // The first value keeps the fixture's installation folder, the second says whether a picture is
  // expected. The pair with the folder must come first, since CheminInitial is not put back inside
  // the loop.
  for (const auto& [dossier, image] : {std::pair{true, true}, std::pair{false, false}}) {
    if (!dossier) Principale::CheminInitial = Dossier(QStringLiteral("installation-vide"));
    FormBlack noir;
    EXPECT_EQ(!noir.Image1()->pixmap().isNull(), image);
    noir.resize(40, 30);
    // The point (20, 15) is the middle of the 40 x 30 form. grab() paints the widget without
    // showing it, and black is expected with or without the picture.
    EXPECT_EQ(noir.grab().toImage().pixelColor(20, 15), QColor(Qt::black)) << image;
  }
}

TEST(FormBlackTest, LImageNoireSuitChaqueTaille) {
  FormBlack noir;
  // The sizes shrink in width while growing in height, then drop to one pixel, so a label that
  // only grows or follows one side would fail.
  for (const QSize& taille : {QSize(200, 100), QSize(37, 420), QSize(1, 1)}) {
    noir.resize(taille);
    noir.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(noir.Image1()->geometry(), QRect(QPoint(0, 0), taille));
  }
}

}  // namespace
