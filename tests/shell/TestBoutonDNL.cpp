/*
 * Exercises a button that paints its own face, from the fade of its colours to its click signal
 * and its saved caption. The fixture puts one on a small visible window; the tests send mouse
 * events to the part under a point, then read back a pixel, the place of the caption or the count
 * of signals. A move or a press on the caption lights the face, and ticks called by hand take it
 * back to blue, so no test waits for a timer. The fade rules are also run on the state object
 * alone, without a widget.
 */
#include "EnvironnementTest.h"
#include "Souris.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "shell/BoutonDNL.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using Face = EtatBoutonDNL::Face;
using Twips::VersPixels;

class BoutonDNLTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    hote.resize(300, 100);
    // The button belongs to hote, which deletes it, so the fixture does not. The host is shown at
    // the end of SetUp because a button that is not visible does not start its animation.
    bouton = new BoutonDNL(&hote);
    bouton->DefinirLibelle(QStringLiteral("Valider"));
    bouton->setGeometry(10, 10, 101, 20);
    hote.show();
  }

  QPoint SurLeLibelle() const { return bouton->Label1()->geometry().center(); }
  // The pixel is taken in the top right corner, which the caption does not reach, so its letters
  // cannot spoil the colour read.
  QColor CouleurFace() const { return Souris::Pixel(bouton, QPoint(bouton->width() - 1, 0)); }

  QWidget hote;
  BoutonDNL* bouton = nullptr;
};

TEST_F(BoutonDNLTest, LaHauteurResteDeTroisCentsTwips) {
  // The height asked for is 600 twips, or 40 pixels, and the button keeps 300, or 20 pixels, while
  // the width is accepted. The layout below tries again with a host 400 pixels high.
  bouton->setGeometry(10, 10, 120, VersPixels(600));
  EXPECT_EQ(bouton->height(), VersPixels(300));
  EXPECT_EQ(bouton->width(), 120);
  auto* disposition = new QVBoxLayout(&hote);
  disposition->addWidget(bouton);
  hote.resize(300, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(bouton->height(), VersPixels(300));
  // The caption is 60 twips narrower than the face, from its left edge.
  EXPECT_EQ(bouton->Label1()->geometry(), Twips::Rectangle(0, 45, Twips::DepuisPixels(bouton->width()) - 60, 228));
}

TEST_F(BoutonDNLTest, LeSurvolAllumeEtLaMinuterieEteintEnTroisPas) {
  EXPECT_EQ(CouleurFace(), QColor(72, 113, 162));
  Souris::Deplacer(bouton, SurLeLibelle());
  EXPECT_EQ(bouton->Etat().FaceCourante(), Face::Orange);
  EXPECT_EQ(CouleurFace(), QColor(128, 157, 196));
  EXPECT_TRUE(bouton->Anime());
  // The third colour is the resting one read at the start of the test, so the animation must have
  // stopped by itself on that tick.
  const QColor pas[] = {QColor(105, 139, 182), QColor(85, 124, 170), QColor(72, 113, 162)};
  for (const QColor& attendue : pas) {
    bouton->Tic();
    EXPECT_EQ(CouleurFace(), attendue);
  }
  EXPECT_FALSE(bouton->Anime());
}

TEST_F(BoutonDNLTest, LesPasDuFonduSuiventLOrdreDesTests) {
  EtatBoutonDNL etat;
  etat.Survoler();
  // Blue comes twice because a tick on a button already at rest changes nothing.
  const Face suite[] = {Face::BleuOO, Face::Bleuo, Face::Bleu, Face::Bleu};
  for (Face attendue : suite) {
    etat.Tic();
    EXPECT_EQ(etat.FaceCourante(), attendue);
  }
  // Pressed: lit, caption one pixel lower; released: back.
  etat.Enfoncer();
  EXPECT_EQ(etat.FaceCourante(), Face::Orange);
  EXPECT_EQ(etat.HautLibelle(), 60);
  etat.Relacher();
  EXPECT_EQ(etat.HautLibelle(), 45);
  // A caption that does not sit at 45 (at 120 dots per inch) does not move.
  etat.PlacerLibelle(48);
  etat.Enfoncer();
  EXPECT_EQ(etat.HautLibelle(), 48);
  etat.Relacher();
  EXPECT_EQ(etat.HautLibelle(), 48);
}

TEST_F(BoutonDNLTest, AppuyerEnfonceRelacherCliqueAvecLeLibelleDeClic) {
  QSignalSpy clics(bouton, &BoutonDNL::Click);
  bool rougePendantLeClic = false;
  // The slot runs during the emission, so it sees the button in the middle of its click, when
  // Label3 stands in for Label1. Once the release has been handled the two are swapped back, and
  // only this flag keeps a trace of it.
  QObject::connect(bouton, &BoutonDNL::Click, [&] {
    rougePendantLeClic = bouton->Label3()->isVisible() && !bouton->Label1()->isVisible();
  });
  QWidget* libelle = bouton->Label1();
  Souris::Envoyer(libelle, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  // A pixel is 15 twips, so the caption goes from pixel 3 at rest (45) to pixel 4 when pressed
  // (60).
  EXPECT_EQ(libelle->y(), VersPixels(60));
  EXPECT_EQ(clics.count(), 0);
  // Dragged off the button before the release: still a click.
  Souris::Envoyer(libelle, QEvent::MouseButtonRelease, QPoint(300, 60), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clics.count(), 1);
  EXPECT_TRUE(rougePendantLeClic);
  EXPECT_EQ(libelle->y(), VersPixels(45));
  EXPECT_TRUE(libelle->isVisible());
  EXPECT_FALSE(bouton->Label3()->isVisible());
  EXPECT_EQ(bouton->Label3()->palette().color(QPalette::WindowText), QColor(192, 64, 0));
}

TEST_F(BoutonDNLTest, ToutBoutonDeLaSourisClique) {
  QSignalSpy clics(bouton, &BoutonDNL::Click);
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) Souris::Cliquer(bouton, SurLeLibelle(), b);
  EXPECT_EQ(clics.count(), 3);
}

TEST_F(BoutonDNLTest, HorsDuLibelleUnAppuiNeFaitRien) {
  QSignalSpy clics(bouton, &BoutonDNL::Click);
  const QPoint horsLibelle[] = {
      QPoint(bouton->width() - 2, 10),  // the 60-twip strip at the right end
      QPoint(20, 1),                    // above the caption
      QPoint(20, bouton->height() - 1), // below it
  };
  for (const QPoint& point : horsLibelle) {
    // This first makes sure that the point falls on the button itself and not on its caption.
    // Otherwise the absence of a click would prove nothing about the surface around the caption.
    EXPECT_EQ(Souris::PartieSous(bouton, point), bouton);
    Souris::Cliquer(bouton, point);
  }
  EXPECT_EQ(clics.count(), 0);
  EXPECT_EQ(bouton->Etat().FaceCourante(), Face::Bleu);
}

TEST_F(BoutonDNLTest, LeLibelleChangeLesDeuxLegendesEtSeSauve) {
  bouton->setProperty("Libelle", QStringLiteral("Fermer"));
  EXPECT_EQ(bouton->Label1()->text(), QStringLiteral("Fermer"));
  EXPECT_EQ(bouton->Label3()->text(), QStringLiteral("Fermer"));
  EXPECT_EQ(bouton->EcrireProprietes(), SacProprietes({{QStringLiteral("Libelle"), QStringLiteral("Fermer")}}));

  // A button that was never named reads an empty bag as an empty caption, and an empty caption is
  // not written back. The last lines then carry a real caption from one button to the other
  // through the bag.
  BoutonDNL jamaisNomme;
  jamaisNomme.LireProprietes(SacProprietes());
  EXPECT_EQ(jamaisNomme.Libelle(), QString());
  EXPECT_TRUE(jamaisNomme.EcrireProprietes().isEmpty());
  jamaisNomme.LireProprietes(bouton->EcrireProprietes());
  EXPECT_EQ(jamaisNomme.Label3()->text(), QStringLiteral("Fermer"));
}

TEST_F(BoutonDNLTest, LePointeurEstLaMainDuBoutonPointeEnHautAGauche) {
  ASSERT_FALSE(bouton->cursor().pixmap().isNull());
  EXPECT_EQ(bouton->cursor().pixmap().size(), QSize(32, 32));
  // The hot spot has to be given explicitly, since a QCursor made from a picture takes its centre
  // by default, which would be (16, 16) here.
  EXPECT_EQ(bouton->cursor().hotSpot(), QPoint(0, 0));
  EXPECT_EQ(bouton->Label1()->font().family(), QStringLiteral("Arial"));
  EXPECT_DOUBLE_EQ(bouton->Label1()->font().pointSizeF(), 8.25);
}

TEST_F(BoutonDNLTest, UnBoutonCacheNeSAnimePas) {
  // This button is never shown. The move still lights its face, but the timer that would fade it
  // is not started.
  BoutonDNL cache;
  Souris::Envoyer(cache.Label1(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(cache.Etat().FaceCourante(), Face::Orange);
  EXPECT_FALSE(cache.Anime());
}

}  // namespace
