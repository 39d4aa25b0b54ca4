/*
 * Exercises a box that shows a text on a coloured frame, with an icon for texts about going out
 * and a gradient at one size. A letter code picks the colour, the text decides on the icon, and
 * the layout follows from the size, worked out in twips by a class that can be tested without a
 * widget. The order of calls matters: a new text shows or hides the icon at once, but the label
 * only makes room for it at the next change of size. Presses are passed on to the host as signals,
 * except those on the icon.
 */
#include "EnvironnementTest.h"
#include "Souris.h"
#include "platform/Twips.h"
#include "shell/CadreEvt.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

using Twips::VersPixels;

class CadreEvtTest : public EnvironnementTest {};

TEST_F(CadreEvtTest, LeCodeDonneLaCouleurDessinee) {
  struct Cas {
    QString code;
    QColor couleur;
  };
  // The code is matched whole and by letter case: a small letter gives the paler shade of its
  // capital for R, V, B and J. Anything else, such as an empty code or "RR", falls back on the
  // grey 128.
  const Cas cas[] = {
      {QStringLiteral("R"), QColor(192, 96, 96)},   {QStringLiteral("V"), QColor(96, 192, 96)},
      {QStringLiteral("B"), QColor(77, 116, 173)},  {QStringLiteral("J"), QColor(224, 192, 80)},
      {QStringLiteral("r"), QColor(220, 168, 168)}, {QStringLiteral("v"), QColor(168, 220, 168)},
      {QStringLiteral("b"), QColor(157, 179, 210)}, {QStringLiteral("j"), QColor(238, 220, 159)},
      {QStringLiteral("g"), QColor(192, 192, 192)}, {QStringLiteral("G"), QColor(128, 128, 128)},
      {QString(), QColor(128, 128, 128)},           {QStringLiteral("RR"), QColor(128, 128, 128)},
  };
  CadreEvt boite;
  boite.resize(120, 30);
  boite.show();
  EXPECT_EQ(Souris::Pixel(&boite, QPoint(60, 28)), QColor(128, 128, 128));  // until a code is set
  for (const Cas& c : cas) {
    boite.DefinirBackColor(c.code);
    const QImage image = boite.grab().toImage();
    EXPECT_EQ(image.pixelColor(60, 28), c.couleur) << qPrintable(c.code);
    EXPECT_EQ(image.pixelColor(0, 0), c.couleur) << qPrintable(c.code);  // the frame too
  }
  EXPECT_EQ(boite.Label1()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(CadreEvtTest, LesMotsDuDeplacementMontrentLIcone) {
  struct Cas {
    QString texte;
    bool icone;
  };
  // Case does not count, and a word is found inside a longer one too. The last two rows give the
  // limit on length: 3 + 146 = 149 characters still show the icon, 3 + 147 = 150 no longer do.
  const Cas cas[] = {
      {QStringLiteral("rdv au siège"), true},
      {QStringLiteral("Préparer le texte"), true},  // EXT inside TEXTE
      {QStringLiteral("Déjeuner chez Durand"), true},
      {QStringLiteral("Installation sur site"), true},
      {QStringLiteral("Appel de M. Durand"), false},
      {QStringLiteral("ext") + QString(146, u'.'), true},    // 149 characters
      {QStringLiteral("ext") + QString(147, u'.'), false},   // 150
  };
  CadreEvt boite;
  for (const Cas& c : cas) {
    EXPECT_EQ(EvenementCadre::EstDeplacement(c.texte), c.icone) << qPrintable(c.texte);
    boite.DefinirText(c.texte);
    // The box is never shown in this test, so isVisible() would be false for every text.
    // isHidden() tells whether the icon itself has been hidden.
    EXPECT_EQ(!boite.Ext()->isHidden(), c.icone) << qPrintable(c.texte);
  }
  ASSERT_FALSE(boite.Ext()->pixmap().isNull());
}

TEST_F(CadreEvtTest, DispositionSelonLaTaille) {
  struct Cas {
    int largeur, hauteur;
    bool icone;
    int largeurLibelle, hauteurLibelle, hauteurCadre;
    bool planning;
  };
  // The label is 100 narrower than the box, and the icon takes 300 more only if the width left is
  // over 300: 350 leaves 250, which is kept, while 500 leaves 400 and then 100. From a height of
  // 500 the label goes from 180 to 390. At 2370 x 1230 the frame shrinks to 234 and the gradient
  // appears; 1245 high is already too much.
  const Cas cas[] = {
      {2000, 200, false, 1900, 180, 200, false},
      {2000, 600, false, 1900, 390, 600, false},
      {2000, 499, false, 1900, 180, 499, false},
      {2000, 500, false, 1900, 390, 500, false},
      {2370, 1230, false, 2270, 1000, 234, true},
      {2370, 1245, false, 2270, 390, 1245, false},
      {350, 300, true, 250, 180, 300, false},   // 250 is not wider than 300
      {500, 300, true, 100, 180, 300, false},
      {80, 300, false, 2270, 180, 300, false},  // too narrow: the label keeps its width
  };
  for (const Cas& c : cas) {
    // A new layout is made for each case, because a box that is too narrow keeps the label width
    // it had. Reusing one would let the case before show through in the 80-wide row.
    DispositionCadreEvt d;
    d.Redimensionner(c.largeur, c.hauteur, c.icone);
    EXPECT_EQ(d.libelle.width(), c.largeurLibelle) << c.largeur << "x" << c.hauteur;
    EXPECT_EQ(d.libelle.height(), c.hauteurLibelle) << c.largeur << "x" << c.hauteur;
    EXPECT_EQ(d.cadre1.height(), c.hauteurCadre) << c.largeur << "x" << c.hauteur;
    EXPECT_EQ(d.planningVisible, c.planning) << c.largeur << "x" << c.hauteur;
    // The icon is placed from the right edge whatever the width, so it can start left of the box:
    // 80 - 300 = -220.
    EXPECT_EQ(d.ext.left(), c.largeur - 300);
  }
  // Too narrow with the icon: the kept width still loses its 300.
  DispositionCadreEvt etroite;
  etroite.Redimensionner(80, 300, true);
  EXPECT_EQ(etroite.libelle.width(), 1970);
}

TEST_F(CadreEvtTest, LaVueDuPlanningAUneBandeEtUnDegrade) {
  CadreEvt boite;
  boite.DefinirBackColor(QStringLiteral("B"));
  boite.resize(VersPixels(2370), VersPixels(1230));
  boite.show();
  EXPECT_TRUE(boite.Planning()->isVisible());
  EXPECT_EQ(boite.Planning()->geometry(), Twips::Rectangle(0, 234, 2370, 1000));
  const QImage image = boite.grab().toImage();
  EXPECT_EQ(image.pixelColor(80, 5), QColor(77, 116, 173));
  // The gradient starts paler than the frame above it, whose red is 77, and is almost white near
  // the bottom. The margin of 3 allows for rounding between one line and the next.
  EXPECT_NEAR(image.pixelColor(80, boite.Planning()->y()).red(), 132, 3);
  EXPECT_GT(image.pixelColor(80, 78).red(), 240);
  // This is one pixel higher than before, 83 instead of 82, and it is enough to hide the gradient.
  boite.resize(VersPixels(2370), VersPixels(1245));
  EXPECT_FALSE(boite.Planning()->isVisible());
}

TEST_F(CadreEvtTest, LeTexteNeRetrecitLeLibelleQuAuRedimensionnement) {
  CadreEvt boite;
  boite.resize(100, 30);
  boite.show();
  const int avant = boite.Label1()->width();
  EXPECT_EQ(avant, VersPixels(1500 - 100));
  boite.DefinirText(QStringLiteral("RDV au siège"));
  EXPECT_EQ(boite.Label1()->width(), avant);
  // The height changes by one pixel only to bring a resize event, since asking for the size it
  // already has would bring none. The label then loses the 300 twips of the icon.
  boite.resize(100, 31);
  EXPECT_EQ(boite.Label1()->width(), VersPixels(1500 - 100 - 300));
}

TEST_F(CadreEvtTest, LaSourisPasseAuHoteSaufSurLIcone) {
  CadreEvt boite;
  boite.resize(150, 30);
  boite.DefinirText(QStringLiteral("Visite chez Martin"));
  // The second size makes the layout count the icon, so that the label and the icon no longer
  // overlap when the points are chosen.
  boite.resize(150, 31);
  boite.show();
  QSignalSpy appuis(&boite, &CadreEvt::MouseDown);
  QSignalSpy relachements(&boite, &CadreEvt::MouseUp);
  QSignalSpy doubles(&boite, &CadreEvt::DblClick);
  // On the label: its own coordinates, in twips.
  const QPoint surLibelle = boite.Label1()->geometry().topLeft() + QPoint(4, 2);
  Souris::Cliquer(&boite, surLibelle, Qt::RightButton);
  ASSERT_EQ(appuis.count(), 1);
  // The first argument is the mouse button, 2 for the right one, and the third and fourth are the
  // position. The offset of (4, 2) pixels from the corner of the label becomes (60, 30) at 15
  // twips a pixel.
  EXPECT_EQ(appuis.at(0).at(0).toInt(), 2);
  EXPECT_FLOAT_EQ(appuis.at(0).at(2).toFloat(), 60);
  EXPECT_FLOAT_EQ(appuis.at(0).at(3).toFloat(), 30);
  EXPECT_EQ(relachements.count(), 1);
  // On the box surface.
  Souris::Cliquer(&boite, QPoint(2, 28));
  EXPECT_EQ(appuis.count(), 2);
  EXPECT_FLOAT_EQ(appuis.at(1).at(2).toFloat(), 30);
  // The icon raises nothing.
  Souris::Cliquer(&boite, boite.Ext()->geometry().topLeft() + QPoint(8, 12));
  EXPECT_EQ(appuis.count(), 2);
  Souris::Envoyer(&boite, QEvent::MouseButtonDblClick, QPoint(2, 28), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(doubles.count(), 1);
}

TEST_F(CadreEvtTest, LeNombreDuHoteNeSeSauvePas) {
  CadreEvt boite;
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int before
  // the minus sign is applied.
  boite.DefinirData(-2147483647 - 1);
  EXPECT_EQ(boite.Data(), -2147483647 - 1);
  boite.DefinirText(QStringLiteral("Relance"));
  boite.DefinirBackColor(QStringLiteral("V"));
  const SacProprietes sac = boite.EcrireProprietes();
  EXPECT_EQ(sac, SacProprietes({{QStringLiteral("Text"), QStringLiteral("Relance")},
                                {QStringLiteral("BackColor"), QStringLiteral("V")}}));
  CadreEvt relue;
  relue.LireProprietes(sac);
  EXPECT_EQ(relue.Text(), QStringLiteral("Relance"));
  EXPECT_EQ(relue.Data(), 0);
  // The colour waits for the host to write BackColor.
  EXPECT_EQ(relue.CouleurCadre(), QColor(128, 128, 128));
  // The colour code has been read back even though the frame is still grey, so saving the new box
  // gives the same bag. The host's number is in neither.
  EXPECT_EQ(relue.EcrireProprietes(), sac);
}

}  // namespace
