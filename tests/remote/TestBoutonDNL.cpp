// Telvane's push button, shown offscreen and driven with the mouse.

#include "remote/BoutonDNL.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using remote::BoutonDNL;

// The height comes from the label, not from resize. In the table the one-character labels "i", "s"
// and "é" give the 41-pixel icon mode, while "S", "N", "+", "-", "<" and ">" give 20, as do the
// empty label and the longer words.
TEST(BoutonDNL, LaHauteurSuitLeModeQuelleQueSoitCelleDonnee) {
  const std::pair<const char*, int> cas[] = {
      {"i", 41}, {"+", 20}, {"S", 20}, {"N", 20}, {"<", 20}, {">", 20}, {"-", 20}, {"s", 41}, {"é", 41},
      {"Démarrer", 20}, {"", 20}, {"OK", 20},
  };
  for (const auto& [libelle, hauteur] : cas) {
    BoutonDNL bouton;
    bouton.DefinirLibelle(QString::fromUtf8(libelle));
    // 60 is neither of the two expected heights, so the check below passes only if the button put
    // its own height back.
    bouton.resize(80, 60);
    bouton.show();
    EXPECT_EQ(bouton.height(), hauteur) << libelle;
    EXPECT_EQ(bouton.ModeIcone(), hauteur == 41) << libelle;
    EXPECT_EQ(bouton.Label1()->width(), 80 - 4) << libelle;
    EXPECT_EQ(bouton.Libelle(), QString::fromUtf8(libelle));
  }
}

TEST(BoutonDNL, LeSurvolOrangeRevientAuBleuEnTroisPas) {
  BoutonDNL bouton;
  bouton.DefinirLibelle(QStringLiteral("Démarrer"));
  bouton.resize(100, 20);
  bouton.show();
  EXPECT_EQ(bouton.Timer1()->interval(), 200);
  EXPECT_TRUE(bouton.Timer1()->isActive());
  QTest::mouseMove(&bouton, QPoint(50, 10));
  ASSERT_EQ(bouton.EtatFond(), BoutonDNL::Etat::Orange);
  // The first step by the timer itself, the others by the test.
  EXPECT_TRUE(QTest::qWaitFor([&] { return bouton.EtatFond() != BoutonDNL::Etat::Orange; }, 5000));
  EXPECT_EQ(bouton.EtatFond(), BoutonDNL::Etat::BleuOO);
  // From here the state moves only through the direct calls to Estomper; a tick of the 200 ms
  // timer in between would add a step and shift the expected sequence.
  bouton.Timer1()->stop();
  // Bleu stands twice because it is the resting state: one more step from it changes nothing.
  const BoutonDNL::Etat attendus[] = {BoutonDNL::Etat::Bleuo, BoutonDNL::Etat::Bleu, BoutonDNL::Etat::Bleu};
  for (const BoutonDNL::Etat attendu : attendus) {
    bouton.Estomper();
    EXPECT_EQ(bouton.EtatFond(), attendu);
  }
}

TEST(BoutonDNL, UnRelachementHorsDuBoutonApresUnAppuiDessusDeclencheClick) {
  BoutonDNL bouton;
  bouton.DefinirLibelle(QStringLiteral("Arrêter"));
  bouton.resize(100, 20);
  bouton.show();
  int clicks = 0;
  bool label3Visible = false, label1Cache = false;
  // The labels are read inside the handler because the swap lasts only while Click is raised:
  // Label3 shows the text and Label1 is hidden, then both are back as before once the release
  // returns.
  QObject::connect(&bouton, &BoutonDNL::Click, [&] {
    ++clicks;
    label3Visible = bouton.Label3()->isVisible();
    label1Cache = !bouton.Label1()->isVisible();
    EXPECT_EQ(bouton.Label3()->text(), QStringLiteral("Arrêter"));
  });
  const int repos = bouton.Label1()->y();
  QTest::mousePress(&bouton, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(bouton.Label1()->y(), repos + 1);
  EXPECT_EQ(bouton.EtatFond(), BoutonDNL::Etat::Orange);
  EXPECT_EQ(clicks, 0);
  // The point (300, 90) lies outside the 100 by 20 button. What counts is that the press was on
  // it, so the release still raises Click.
  QTest::mouseRelease(&bouton, Qt::LeftButton, {}, QPoint(300, 90));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(label3Visible);
  EXPECT_TRUE(label1Cache);
  EXPECT_TRUE(bouton.Label1()->isVisible());
  EXPECT_FALSE(bouton.Label3()->isVisible());
  EXPECT_EQ(bouton.Label1()->y(), repos);
  // A release without a press on the button raises nothing.
  QTest::mouseRelease(&bouton, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(clicks, 1);
  // Any button of the mouse.
  QTest::mousePress(&bouton, Qt::RightButton, {}, QPoint(50, 10));
  QTest::mouseRelease(&bouton, Qt::RightButton, {}, QPoint(50, 10));
  EXPECT_EQ(clicks, 2);
}

TEST(BoutonDNL, UneIconeNeBougePasQuandOnAppuie) {
  BoutonDNL bouton;
  bouton.DefinirLibelle(QStringLiteral("i"));
  bouton.resize(40, 41);
  bouton.show();
  const int haut = bouton.Label1()->y();
  EXPECT_EQ(haut, 6);
  QTest::mousePress(&bouton, Qt::LeftButton, {}, QPoint(20, 20));
  // A text label goes down one pixel under a press; in icon mode Label1 must stay at 6.
  EXPECT_EQ(bouton.Label1()->y(), haut);
  QTest::mouseRelease(&bouton, Qt::LeftButton, {}, QPoint(20, 20));
}

TEST(BoutonDNL, UnHoteQuiFermeSaFenetreDansClickNeFaitPasTomberLeBouton) {
  auto* fenetre = new QWidget;
  auto* bouton = new BoutonDNL(fenetre);
  bouton->DefinirLibelle(QStringLiteral("Fermer"));
  bouton->resize(100, 20);
  fenetre->show();
  // Deleting the window deletes the button, its child, while the release that raised Click is
  // still being handled. Reaching SUCCEED without a crash is the result, and neither pointer may
  // be used after the release.
  QObject::connect(bouton, &BoutonDNL::Click, [fenetre] { delete fenetre; });
  QTest::mousePress(bouton, Qt::LeftButton, {}, QPoint(50, 10));
  QTest::mouseRelease(bouton, Qt::LeftButton, {}, QPoint(50, 10));
  SUCCEED();
}

// An image is one pixel wide and 20 high: border on rows 0 and 19, white on rows 1 and 18, a light
// gradient from row 2 to 8 and a stronger one from 9 to 17. The test reads both ends of each
// gradient.
TEST(BoutonDNL, LesImagesDesEtatsSuiventLeursTeintes) {
  struct Cas {
    BoutonDNL::Etat etat;
    QRgb clair, clairFin, forte, forteFin;
  };
  const Cas cas[] = {{BoutonDNL::Etat::Bleu, 0xDCEAF0, 0xC8DBEE, 0x92B2DD, 0xB9D4F1},
                     {BoutonDNL::Etat::Orange, 0xFFF5D5, 0xFBE6CF, 0xDFA872, 0xF1D0A9}};
  for (const Cas& c : cas) {
    const QImage image = BoutonDNL::ImageEtat(c.etat);
    ASSERT_EQ(image.size(), QSize(1, 20));
    // pixel() returns alpha in the top byte, so the mask turns 0xFF527BCB into 0x527BCB before the
    // comparison.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x527BCBu);
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 2) & 0xFFFFFF, c.clair);
    EXPECT_EQ(image.pixel(0, 8) & 0xFFFFFF, c.clairFin);
    EXPECT_EQ(image.pixel(0, 9) & 0xFFFFFF, c.forte);
    EXPECT_EQ(image.pixel(0, 17) & 0xFFFFFF, c.forteFin);
    EXPECT_EQ(image.pixel(0, 18) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 19) & 0xFFFFFF, 0x527BCBu);
  }
  const QImage gauche = BoutonDNL::ImageBord(false), droite = BoutonDNL::ImageBord(true);
  EXPECT_EQ(gauche.pixel(0, 0) & 0xFFFFFF, 0xD6E2F4u);
  EXPECT_EQ(gauche.pixel(0, 5) & 0xFFFFFF, 0x527BCBu);
  EXPECT_EQ(gauche.pixel(1, 5) & 0xFFFFFF, 0xFFFFFFu);
  // The right edge is the left one flipped horizontally, so checking the pixels of the left covers
  // both.
  EXPECT_EQ(droite.mirrored(true, false), gauche);
}

}  // namespace
