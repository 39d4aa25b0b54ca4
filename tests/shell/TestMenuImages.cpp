// The picture menu: which icons the band shows for the user's mask and the
// window's width, and the quick panel's check boxes that choose them.

#include "FenetrePrincipaleTest.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "shell/FormPopMenu.h"
#include "shell/Icones.h"
#include "shell/PlacementTwips.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using namespace Placement;

// Exercises the icon band and the quick panel against the user's mask, a string with one character
// per icon. Tests set a window size and a mask, then read which icons are shown, where they stand
// and which boxes are ticked; a click on a box goes the other way and rewrites the mask. Positions
// are in twips, 15 to the pixel, hence the tolerance of 15 in comparisons. Icons count from 1 and
// boxes from 0, so box 4 belongs to icon 5.
class MenuImagesTest : public FenetrePrincipaleTest {
 protected:
  // "1" for each of icons 1 to 10 shown with a picture.
  QString Affichees() {
    QString affichees;
    for (int i = 1; i <= Icones::Edition; ++i) affichees += Bande().IconeAffichee(i) ? u'1' : u'0';
    return affichees;
  }
  FormPopMenu* Panneau() { return qobject_cast<FormPopMenu*>(Fenetres::Instance(QStringLiteral("FormPopMenu"))); }
  // Returns void because ASSERT_TRUE needs it. The panel is opened by the icon itself, as a user
  // would do.
  void OuvrirChoix() {
    Cliquer(Icones::Edition);
    ASSERT_TRUE(Panneau() && Fenetres::FormChargee(QStringLiteral("FormPopMenu")));
  }
};

TEST_F(MenuImagesTest, UnNouvelUtilisateurALaSocieteEtLeCalendrier) {
  EXPECT_EQ(Principale::Texte(QStringLiteral("ChoixMenus")), QStringLiteral("1100000000"));
  // Icon 10 is shown although its character is 0: it opens the choice panel, without which no
  // other icon could be brought back from there.
  EXPECT_EQ(Affichees(), QStringLiteral("1100000001"));
  EXPECT_TRUE(Bande().IconeAffichee(Icones::Options));
  // Only captions 1 and 2 may be visible, matching the two icons the default mask shows.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(Bande().LibMenu(i)->isHidden(), i > 2) << i;
  EXPECT_EQ(Bande().LibMenu(1)->text(), QStringLiteral("SUIVI"));
  EXPECT_EQ(Bande().LibMenu(2)->text(), QStringLiteral("PLANIFICATION"));
}

TEST_F(MenuImagesTest, LeMasqueChoisitLesIcones) {
  // Wide enough for all ten icons, so that only the mask decides what is shown.
  Taille(28800, 16200);
  struct Cas {
    const char* masque;
    const char* affichees;
  };
  // Only the character "1" shows an icon: "1x1-100100" gives 1010100101, with x and - counting as
  // 0. A mask that is too short is read as if zeros followed, and the tenth character has no
  // effect.
  for (const Cas& cas : {Cas{"0000000000", "0000000001"}, Cas{"0010000000", "0010000001"}, Cas{"1100000001", "1100000001"},
                         Cas{"1100000000", "1100000001"}, Cas{"1x1-100100", "1010100101"}, Cas{"11", "1100000001"},
                         Cas{"1111111111", "1111111111"}}) {
    Masque(QString::fromLatin1(cas.masque));
    EXPECT_EQ(Affichees(), QString::fromLatin1(cas.affichees)) << cas.masque;
    EXPECT_TRUE(Bande().IconeAffichee(Icones::Options)) << cas.masque;
  }
}

TEST_F(MenuImagesTest, LesIconesSePlacentDeGaucheADroite) {
  Taille(28800, 16200);
  Masque(QStringLiteral("1010110001"));
  // The row starts at 100 twips and each icon is followed by a gap of 30. An icon 1440 wide at 100
  // puts the next one at 1570; if that one is hidden, it takes 15 + 30 and the following one
  // stands at 1615.
  int x = 100;
  for (int i = 1; i <= Icones::Edition; ++i) {
    EXPECT_NEAR(Gauche(Icone(i)), x, 15) << i;
    if (Icone(i)->isHidden()) {
      EXPECT_EQ(Largeur(Icone(i)), 15) << "a hidden icon takes 45 twips with its gap";
    }
    // A caption shares the left edge and width of its icon, even when the icon is hidden.
    EXPECT_EQ(Bande().LibMenu(i)->x(), Icone(i)->x()) << i;
    EXPECT_EQ(Bande().LibMenu(i)->width(), Icone(i)->width()) << i;
    x += Largeur(Icone(i)) + 30;
  }
  EXPECT_TRUE(Bande().LibMenu(Icones::Edition)->isVisible()) << "caption 10 stands above its icon";
}

TEST_F(MenuImagesTest, UneFenetreEtroiteNeMontreQueLesIconesQuiOntLaPlace) {
  Taille(16000, 11000);
  Masque(QStringLiteral("1111111111"));
  Masque(QStringLiteral("1111111111"));
  // An icon is shown only while the one before it starts left of this limit, here 10000 twips.
  const int limite = 16000 - 6000;
  int premiereCachee = 0;
  // Looks for the first hidden icon. For each one shown before it, the left neighbour has to start
  // within the limit.
  for (int i = 2; i <= 9 && !premiereCachee; ++i) {
    if (Icone(i)->isHidden()) premiereCachee = i;
    else EXPECT_LT(Gauche(Icone(i - 1)), limite) << i;
  }
  ASSERT_GT(premiereCachee, 0) << "some icons stay hidden although their character is 1";
  // The neighbour of the first hidden icon has reached the limit, so lack of room is what hid it.
  EXPECT_GE(Gauche(Icone(premiereCachee - 1)), limite);
  // Once one icon is refused, those after it up to 9 are refused too. Icon 10 is exempt.
  for (int i = premiereCachee; i <= 9; ++i) EXPECT_TRUE(Icone(i)->isHidden()) << i;
  EXPECT_TRUE(Bande().IconeAffichee(Icones::Edition));

  Taille(28800, 16200);
  Masque(QStringLiteral("1111111111"));
  EXPECT_EQ(Affichees(), QStringLiteral("1111111111")) << "a wider window shows them";
}

TEST_F(MenuImagesTest, SeulesLesIconesQuiChangentGlissent) {
  Taille(28800, 16200);
  Masque(QStringLiteral("1111111111"));
  // The counter is reset after the first layout, so it holds only the pauses of the masks applied
  // next.
  pauses = 0;
  Masque(QStringLiteral("1111111111"));
  EXPECT_EQ(pauses, 0);
  Masque(QStringLiteral("1111011111"));
  // Closing icon 5 alone takes 1440 / 120 = 12 steps, 120 ms in total. Had the other icons slid as
  // well, the sum would be higher.
  EXPECT_EQ(pauses, 12 * 10) << "12 steps of 120 twips for an icon 1440 wide, 10 ms each";
}

TEST_F(MenuImagesTest, DecocherStatistiquesRefermeLIconeCinq) {
  Taille(28800, 16200);
  Masque(QStringLiteral("1111111111"));
  // Noted while icon 5 is still open: once closed, it leaves only its 45 twips between this
  // position and icon 6.
  const int gaucheCinq = Gauche(Icone(5));
  OuvrirChoix();
  QCheckBox* statistiques = Panneau()->MenuPrincipal(4);
  EXPECT_EQ(statistiques->text(), QStringLiteral("Statistiques"));
  EXPECT_TRUE(statistiques->isChecked());
  // Aims 5 pixels from the left edge, on the square and not on the caption.
  Souris::Cliquer(statistiques, QPoint(5, statistiques->height() / 2));
  EXPECT_EQ(Principale::Texte(QStringLiteral("ChoixMenus")), QStringLiteral("1111011111"));
  EXPECT_TRUE(Icone(5)->isHidden());
  EXPECT_TRUE(Bande().LibMenu(5)->isHidden());
  EXPECT_NEAR(Gauche(Icone(6)), gaucheCinq + 45, 15) << "the icons after it move left";
}

TEST_F(MenuImagesTest, LesCasesDuPanneauSuiventLesIconesAffichees) {
  Taille(28800, 16200);
  Masque(QStringLiteral("1010100001"));
  OuvrirChoix();
  const QString captions[] = {QStringLiteral("Sociétés"), QStringLiteral("Calendrier"), QStringLiteral("Mailing/Phoning"),
                              QStringLiteral("Capture Internet"), QStringLiteral("Statistiques"), QStringLiteral("Finance"),
                              QStringLiteral("Affaires"), QStringLiteral("Modèles"), QStringLiteral("Rapports")};
  for (int i = 0; i < FormPopMenu::NombreCases; ++i) {
    EXPECT_EQ(Panneau()->MenuPrincipal(i)->text(), captions[i]);
    // Box i goes with icon i + 1; the mask here has open and closed icons in turn, so a shift by
    // one would be noticed.
    EXPECT_EQ(Panneau()->MenuPrincipal(i)->isChecked(), Bande().IconeAffichee(i + 1)) << i;
    EXPECT_TRUE(Panneau()->MenuPrincipal(i)->isVisible());
  }
}

TEST_F(MenuImagesTest, UneBandePleineNeLaissePlusCocherQueCeQuiEstAffiche) {
  struct Cas {
    int largeur;
    const char* masque;
    bool libres;  // unticked boxes enabled
  };
  // In the narrow window the band is full and the unticked boxes are locked. In the wide one there
  // is room left, so they stay free.
  for (const Cas& cas : {Cas{16000, "1111111111", false}, Cas{28800, "1100000000", true}}) {
    Taille(cas.largeur, 12000);
    Masque(QString::fromLatin1(cas.masque));
    Masque(QString::fromLatin1(cas.masque));
    OuvrirChoix();
    // The menu is laid out again with the panel open, before the state of its boxes is read.
    F().AfficherMenu();
    bool uneNonCochee = false;
    for (int i = 0; i < FormPopMenu::NombreCases; ++i) {
      const QCheckBox* caseMenu = Panneau()->MenuPrincipal(i);
      if (caseMenu->isChecked()) {
        EXPECT_TRUE(caseMenu->isEnabled()) << cas.largeur << " " << i << ": a shown icon can always be unticked";
      } else {
        uneNonCochee = true;
        EXPECT_EQ(caseMenu->isEnabled(), cas.libres) << cas.largeur << " " << i;
      }
    }
    // Without an unticked box, the check on the locked ones would never have run.
    EXPECT_TRUE(uneNonCochee);
  }
}

TEST_F(MenuImagesTest, UnEcranDenseLitLesImagesCentVingt) {
  // The ratio is text with a decimal comma, as the setting holds it.
  Principale::RatioDPI = QStringLiteral("1,25");
  Masque(QStringLiteral("0100000000"));
  EXPECT_EQ(Icone(Icones::Options)->Fichier(), QStringLiteral("NewMenu0-120.bmp"));
  EXPECT_EQ(Icone(2)->Fichier(), QStringLiteral("NewMenu2-120.bmp"));
  EXPECT_EQ(Icone(10)->Fichier(), QStringLiteral("NewMenu10-120.bmp"));
  EXPECT_EQ(Icone(2)->size(), QSize(96, 47)) << "the same size on screen, drawn finer";
}

TEST_F(MenuImagesTest, UneImageIllisibleArreteLeMenuLaOuIlEnEst) {
  // Points the program at a folder without pictures. The band then keeps the icons it already
  // showed, and 3 to 9 do not open.
  Principale::CheminInitial = Dossier(QStringLiteral("installation-vide"));
  Masque(QStringLiteral("1111111111"));
  EXPECT_EQ(Affichees(), QStringLiteral("1100000001"));
}

TEST_F(MenuImagesTest, LInstanceAutoNeTouchePasALaBande) {
  const QString avant = Affichees();
  Principale::LigneDeCommande = QStringLiteral("Auto");
  Masque(QStringLiteral("1111111111"));
  EXPECT_EQ(Affichees(), avant);
  // With the mask emptied, the Auto instance must not write a default one in its place.
  Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), QString());
  F().AfficherMenu();
  EXPECT_TRUE(Principale::Texte(QStringLiteral("ChoixMenus")).isEmpty());
}

// The pointer resting over the panel's boxes, the idle ticks pass: the panel
// stays under it, and the click that follows ticks the box; once the pointer
// has left the panel, the idle ticks close it.
TEST_F(MenuImagesTest, LePanneauNeSeFermePasSousLePointeur) {
  Taille(19200, 12000);
  Masque(QStringLiteral("1100000000"));
  OuvrirChoix();
  FormPopMenu* panneau = Panneau();
  QCheckBox* statistiques = panneau->MenuPrincipal(4);
  // The point is converted to the panel's coordinates, because the click is sent to the panel and
  // not to the box.
  const QPoint carre = statistiques->mapTo(panneau, QPoint(5, statistiques->height() / 2));
  QCursor::setPos(panneau->mapToGlobal(carre));
  // The handler is called directly, so two hundred idle ticks pass without waiting.
  for (int tic = 0; tic < 200; ++tic) panneau->Timer1_Timer();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Fenetres::FormChargee(QStringLiteral("FormPopMenu")));
  Souris::Cliquer(panneau, carre);
  EXPECT_TRUE(statistiques->isChecked());
  // The fifth character belongs to icon 5 and has gone from 0 to 1.
  EXPECT_EQ(Principale::Texte(QStringLiteral("ChoixMenus")).left(5), QStringLiteral("11001"));

  QCursor::setPos(panneau->mapToGlobal(QPoint(panneau->width() + 200, panneau->height() + 200)));
  // The loaded state is tested before each tick, because the panel pointer must not be used once
  // the panel has closed.
  for (int tic = 0; tic < 200 && Fenetres::FormChargee(QStringLiteral("FormPopMenu")); ++tic) {
    panneau->Timer1_Timer();
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormPopMenu")));
}

}  // namespace

namespace {

// A click on a box's square, aimed at the panel as the pointer is: the box
// under the pointer takes it, ticks and the panel stays.
TEST_F(MenuImagesTest, LeCarreDUneCaseLaCoche) {
  Taille(28800, 16200);
  Masque(QStringLiteral("1111111111"));
  OuvrirChoix();
  FormPopMenu* panneau = Panneau();
  QCheckBox* statistiques = panneau->MenuPrincipal(4);
  const QPoint carre = statistiques->mapTo(panneau, QPoint(5, statistiques->height() / 2));
  // childAt gives the child widget at that point or null. Anything lying over the box would be
  // found here and named in the message.
  EXPECT_EQ(panneau->childAt(carre), statistiques) << qPrintable(panneau->childAt(carre) ? panneau->childAt(carre)->objectName() : QString());
  Souris::Cliquer(panneau, carre);
  EXPECT_FALSE(statistiques->isChecked());
  EXPECT_EQ(Principale::Texte(QStringLiteral("ChoixMenus")), QStringLiteral("1111011111"));
  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("FormPopMenu")));
}

}  // namespace
