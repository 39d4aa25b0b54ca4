// The quick panel's frame: where each page opens and how large, its shadow
// and fades, the day arrows, the icon choice and the idle timer.

#include "ApercuTemoin.h"
#include "PanneauTest.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "shell/FondsEcran.h"
#include "shell/PagesPopMenu.h"
#include "shell/PlacementTwips.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace Placement;

// Pages 11 to 13 hang from the window's bottom and ignore the left given last, while page 3 stands
// 1530 twips under its top, at that left. For page 12 in a window at y 600 and 12000 high, the top
// is 6400 and the height 5645, so the panel ends at 12045, which is 555 short of 12600.
TEST(PlacementPanneau, SuitLeHautOuLeBasDeLaFenetre) {
  struct Cas {
    int page;
    QRect principale;
    int gauche;
    QRect attendu;
  };
  // The last two cases differ only in the window's height, 12000 against 30000, and expect the
  // same rectangle, which shows that page 3 does not depend on the bottom edge.
  const Cas cas[] = {
      {13, QRect(300, 0, 20000, 12000), 0, QRect(350, 6565, 5100, 4880)},
      {11, QRect(300, 0, 20000, 12000), 0, QRect(2200, 6565, 5100, 4880)},
      {12, QRect(300, 600, 20000, 12000), 0, QRect(4100, 12000 + 600 - 5760 - 440, 4635, 5645)},
      {3, QRect(300, 600, 20000, 12000), 4000, QRect(4000, 2130, 2145, 2210)},
      {3, QRect(300, 600, 20000, 30000), 4000, QRect(4000, 2130, 2145, 2210)},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(PagesPopMenu::Panneau(c.page, c.principale, PagesPopMenu::TailleFrame(c.page), c.gauche), c.attendu) << c.page;
  }
  // A short list of actions: the panel still ends 555 twips above the
  // window's bottom edge.
  const QRect court = PagesPopMenu::Panneau(12, QRect(0, 0, 20000, 12000), QSize(4650, 3000), 0);
  // The panel is 115 twips lower than the frame it is given: 3000 - 115 = 2885.
  EXPECT_EQ(court.height(), 2885);
  // QRect::bottom() is y + height - 1, so 1 is added to get the true edge.
  EXPECT_EQ(court.bottom() + 1, 12000 - 555);
}

// The shadow starts 50 twips left of the panel and is 200 wider and 100 higher. Its top equals the
// panel's up to and including 3000, and from 3001 it moves up by 100, giving 2901. The cases sit
// on both sides of that limit.
TEST(PlacementPanneau, LOmbreRemonteAuDelaDe3000Twips) {
  for (const auto& [haut, hautOmbre] : {std::pair{3000, 3000}, std::pair{3001, 2901}, std::pair{1530, 1530}}) {
    const QRect ombre = PagesPopMenu::Ombre(QRect(1000, haut, 2000, 4000));
    EXPECT_EQ(ombre, QRect(950, hautOmbre, 2200, 4100)) << haut;
  }
}

// Each step of the panel's fades holds two alphas, the panel's and then the shadow's, while the
// cover's steps hold one. Opening ends with the shadow at 60 but closing starts it at 64, so the
// two lists are not mirrors of each other.
TEST(Fondus, LOmbreFinitA60EtAucunAlphaNEstNul) {
  const QList<Fondus::Etape> ouverture = Fondus::OuverturePanneau();
  EXPECT_EQ(ouverture.first(), (Fondus::Etape{1, 1}));
  EXPECT_EQ(ouverture.at(1), (Fondus::Etape{21, 5}));
  EXPECT_EQ(ouverture.last(), (Fondus::Etape{255, 60}));
  const QList<Fondus::Etape> fermeture = Fondus::FermeturePanneau();
  EXPECT_EQ(fermeture.first(), (Fondus::Etape{255, 64}));
  EXPECT_EQ(fermeture.last(), (Fondus::Etape{15, 4}));
  EXPECT_EQ(Fondus::OuvertureCouverture().first(), Fondus::Etape{5});
  EXPECT_EQ(Fondus::FermetureCouverture().last(), Fondus::Etape{5});
  for (const auto& suite : {ouverture, fermeture, Fondus::OuvertureCouverture(), Fondus::FermetureCouverture()}) {
    for (const Fondus::Etape& etape : suite) {
      for (int alpha : etape) EXPECT_TRUE(alpha >= 1 && alpha <= 255) << alpha;
    }
  }
}

class PanneauPagesTest : public PanneauTest {};

// Walks through every page in a freshly loaded window and compares the real windows with what
// PagesPopMenu gives. Positions are read back in twips from whole pixels, hence the tolerance of
// 15 twips, one pixel at 96 dpi.
TEST_F(PanneauPagesTest, ChaquePageSOuvreASaPlaceEtASaTaille) {
  // At the machine itself the shadow ends at alpha 60 whatever the fade.
  qunsetenv("SESSIONNAME");
  // Without fades the windows can be checked at their final alphas, 255 and 60, as soon as they
  // are open.
  Fondus::DefinirActifs(false);
  const QRect principale = RectanglePrincipale();
  for (int page = 1; page <= FormPopMenu::NombrePages; ++page) {
    // Unloading first makes every page open from nothing, since a panel already loaded is reused
    // for the next page.
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    FormPopMenu* panneau = Ouvrir(page);
    ASSERT_TRUE(panneau && panneau->isVisible()) << page;
    QSize frame = PagesPopMenu::TailleFrame(page);
    if (page == 12) frame.setHeight(PagesPopMenu::HauteurActionsCourte);  // no action today
    EXPECT_NEAR(Largeur(panneau), frame.width() - 15, 15) << page;
    EXPECT_NEAR(Hauteur(panneau), frame.height() - 115, 15) << page;
    if (page <= 10) {
      EXPECT_NEAR(Haut(panneau), principale.y() + 1530, 15) << page;
      // Pages 1 to 10 open under their own icon of the main window, so the expected left comes
      // from the icon's place on screen and not from a constant.
      EXPECT_NEAR(Gauche(panneau), Twips::DepuisPixels(Icone(page)->mapToGlobal(QPoint()).x()), 15) << page;
    } else {
      // The tolerance doubles here because the top and the height are each rounded to a pixel
      // before they are added.
      EXPECT_NEAR(Haut(panneau) + Hauteur(panneau), principale.bottom() + 1 - 555, 30) << page;
      const int decalage = page == 13 ? 50 : page == 11 ? 1900 : 3800;
      EXPECT_NEAR(Gauche(panneau), principale.x() + decalage, 15) << page;
    }
    EXPECT_TRUE(panneau->FrameMenu(page)->isVisible()) << page;
    // The window is 15 twips narrower and 115 lower than its frame. At 15 twips to the pixel that
    // is 1 and about 8 pixels, so the frame is shifted by as much and its left and top edges fall
    // outside the window.
    EXPECT_EQ(panneau->FrameMenu(page)->pos(), QPoint(-1, -8)) << page;
    for (int autre = 1; autre <= FormPopMenu::NombrePages; ++autre) {
      if (autre != page) {
        EXPECT_FALSE(panneau->FrameMenu(autre)->isVisible()) << page << " " << autre;
      }
    }
    QWidget* ombre = Fenetres::Instance(QStringLiteral("FormBlack"));
    ASSERT_TRUE(ombre && ombre->isVisible()) << page;
    EXPECT_EQ(Alpha(panneau), 255) << page;
    EXPECT_EQ(Alpha(ombre), 60) << page;
    EXPECT_NEAR(Gauche(ombre), Gauche(panneau) - 50, 15) << page;
    EXPECT_NEAR(Largeur(ombre), Largeur(panneau) + 200, 15) << page;
    EXPECT_NEAR(Hauteur(ombre), Hauteur(panneau) + 100, 15) << page;
  }
  Fondus::DefinirActifs(true);
}

// Asking for another page while the panel is loaded must give back the same window, resized and
// with the frames swapped. Page 5's frame is 945 twips high, and the window loses 115 of them.
TEST_F(PanneauPagesTest, UneAutrePageSeMontreDansLaMemeFenetre) {
  FormPopMenu* panneau = Ouvrir(3);
  EXPECT_EQ(Ouvrir(5), panneau);
  EXPECT_TRUE(panneau->FrameMenu(5)->isVisible());
  EXPECT_FALSE(panneau->FrameMenu(3)->isVisible());
  EXPECT_NEAR(Hauteur(panneau), 945 - 115, 15);
  // A number without a page keeps the size the panel had.
  Ouvrir(14);
  EXPECT_TRUE(panneau->isVisible());
  EXPECT_NEAR(Hauteur(panneau), 945 - 115, 15);
}

TEST_F(PanneauPagesTest, ZeroOuMoinsUnNOuvrentRien) {
  for (const char* numero : {"0", "-1", "abc"}) {
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    // The form is loaded without being opened, then given its number as text, because setting
    // NumMenu is what opens a page. Zero, a negative number and text that is no number must leave
    // it hidden, with no shadow loaded.
    Fenetres::Charger(QStringLiteral("FormPopMenu"))->setProperty("NumMenu", QString::fromLatin1(numero));
    EXPECT_FALSE(P()->isVisible()) << numero;
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormBlack"))) << numero;
  }
}

TEST_F(PanneauPagesTest, LesFlechesChangentDeJourEtLImpressionSuitLeJour) {
  struct Cas {
    const char* depuis;
    bool suivant;
    const char* attendu;
  };
  FormPopMenu* panneau = Ouvrir(12);
  // The two cases cross a leap day and a year's end: the day before 01/03/2024 is 29/02, and the
  // day after 31/12/2024 falls in 2025. The second one leaves 01/01/2025 in the panel, the date
  // the printed title must carry below.
  for (const Cas& c : {Cas{"01/03/2024", false, "29/02/2024"}, Cas{"31/12/2024", true, "01/01/2025"}}) {
    panneau->DateJour()->setText(QString::fromLatin1(c.depuis));
    Souris::Cliquer(panneau->findChild<QWidget*>(c.suivant ? QStringLiteral("JourSuivant") : QStringLiteral("JourPrécédent")),
                    QPoint(3, 5));
    EXPECT_EQ(panneau->DateJour()->text(), QString::fromLatin1(c.attendu));
  }
  const ApercuTemoin apercu;
  Souris::Cliquer(panneau->findChild<QWidget*>(QStringLiteral("Imprimer")), QPoint(5, 5));
  ASSERT_EQ(apercu.Fichiers().size(), 1);
  EXPECT_EQ(apercu.Apercus(), 1);
  const QString page = ApercuTemoin::Lignes(apercu.Fichiers().last()).join(u'\n');
  EXPECT_TRUE(page.contains(QStringLiteral("Liste des actions de la journée du 01/01/2025"))) << page.toStdString();
}

// The choice lives in two places: the settings in memory, which change at each click, and the
// user's row in the database, written when the panel closes and only if a box was changed. Stocke
// reads the row, so the test can tell the two apart.
TEST_F(PanneauPagesTest, LeChoixDesIconesSEnregistreUneFoisALaFermeture) {
  const auto Stocke = [this] {
    return base->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Utilisateur = ?"), {Principale::Utilisateur()}).valeur
        .toString();
  };
  EnregistrerParametres();
  const QString avant = Stocke();
  ASSERT_TRUE(avant.contains(QStringLiteral("ChoixMenus=1111111111"))) << avant.toStdString();
  // Without a change of the boxes, closing saves nothing.
  Ouvrir(10);
  // The setting is changed behind the panel's back. The row staying as it was shows that closing
  // relies on the boxes having been used, not on a comparison of values.
  Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), QStringLiteral("1000000001"));
  Fenetres::Decharger(QStringLiteral("FormPopMenu"));
  EXPECT_EQ(Stocke(), avant);
  Masque(QStringLiteral("1111111111"));
  FormPopMenu* panneau = Ouvrir(10);
  QCheckBox* finance = panneau->MenuPrincipal(5);
  Souris::Cliquer(finance, QPoint(5, finance->height() / 2));
  // Box 5 drives the digit at position 5 counted from zero, so 1111111111 becomes 1111101111.
  EXPECT_EQ(Principale::Texte(QStringLiteral("ChoixMenus")), QStringLiteral("1111101111"));
  EXPECT_TRUE(panneau->ChoixModifies());
  EXPECT_EQ(Stocke(), avant) << "saved when the panel closes";
  Fenetres::Decharger(QStringLiteral("FormPopMenu"));
  EXPECT_TRUE(Stocke().contains(QStringLiteral("ChoixMenus=1111101111")));
}

// A press and release on a box's square or on its caption, given to the
// panel's window where the pointer is (the part under it takes them), ticks
// the box and leaves the panel open. The shadow behind the panel is a window
// of the main window, as the panel is: a window manager then stacks both
// among the main window's own windows, the panel last raised above it,
// instead of keeping the shadow above every window of the program.
TEST_F(PanneauPagesTest, UnClicSurLeCarreOuLeLibelleDUneCaseLaCocheEtLaisseLePanneau) {
  // The masks add up, since the same panel serves all the cases: from 1100000001, ticking boxes 5,
  // 6 and 7 sets the digits at those positions one after another.
  struct Cas {
    const char* partie;
    QStyle::SubElement zone;
    int index;
    const char* masque;
  };
  const Cas cas[] = {
      {"carré de Finance", QStyle::SE_CheckBoxIndicator, 5, "1100010001"},
      {"carré d'Affaires", QStyle::SE_CheckBoxIndicator, 6, "1100011001"},
      {"libellé de Modèles", QStyle::SE_CheckBoxContents, 7, "1100011101"},
  };
  Masque(QStringLiteral("1100000001"));
  FormPopMenu* panneau = Ouvrir(10);
  ASSERT_TRUE(panneau && panneau->windowHandle());
  QWidget* ombre = Fenetres::Instance(QStringLiteral("FormBlack"));
  ASSERT_TRUE(ombre && ombre->windowHandle());
  // The equality below would also hold if neither window had a parent, so the parent is first
  // checked to exist.
  EXPECT_NE(ombre->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(ombre->windowHandle()->transientParent(), panneau->windowHandle()->transientParent());
  for (const Cas& c : cas) {
    QCheckBox* boite = panneau->MenuPrincipal(c.index);
    ASSERT_TRUE(boite->isEnabled()) << c.partie;
    // The style is asked where it puts the square and the caption, so the clicks land right
    // whatever the style or font. The caption's area depends on the text, which initFrom does not
    // copy.
    QStyleOptionButton option;
    option.initFrom(boite);
    option.text = boite->text();
    const QRect zone = boite->style()->subElementRect(c.zone, &option, boite);
    ASSERT_FALSE(zone.isEmpty()) << c.partie;
    const QPoint point = boite->mapTo(panneau, zone.center());
    // Makes sure that no other widget lies over the box at this point, as the window would give
    // the press to that one.
    ASSERT_EQ(panneau->childAt(point), boite) << c.partie;
    QTest::mousePress(panneau->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(panneau->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    Laisser();
    EXPECT_TRUE(boite->isChecked()) << c.partie;
    EXPECT_TRUE(PanneauCharge()) << c.partie;
    EXPECT_EQ(Principale::Texte(QStringLiteral("ChoixMenus")), QLatin1String(c.masque)) << c.partie;
  }
}

// The panel closes on the tick that takes the idle count past 30. Counting from 0, page 3 survives
// 30 ticks and closes on the 31st. With the focus in the text box the count starts at -15, so page
// 1 survives 45 and closes on the 46th.
TEST_F(PanneauPagesTest, LePanneauSeFermeSansUsageSaufLesPages12Et13) {
  struct Cas {
    int page;
    bool saisie;
    int ticsOuvert;  // ticks after which it is still open
  };
  for (const Cas& c : {Cas{3, false, 30}, Cas{1, true, 45}}) {
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    FormPopMenu* panneau = Ouvrir(c.page);
    // The focus the window takes as it shows comes first.
    Laisser();
    // The pointer move comes before the focus event, so that the focus has the last word on the
    // count.
    Souris::Deplacer(panneau->FrameMenu(c.page), QPoint(5, 5));
    if (c.saisie) {
      QFocusEvent focus(QEvent::FocusIn);
      QCoreApplication::sendEvent(panneau->Text1(), &focus);
    }
    for (int i = 0; i < c.ticsOuvert; ++i) panneau->Timer1_Timer();
    Laisser();
    // This must stop the test on failure, because the next tick is called through the pointer to
    // the panel.
    ASSERT_TRUE(PanneauCharge()) << c.page;
    panneau->Timer1_Timer();
    Laisser();
    EXPECT_FALSE(PanneauCharge()) << c.page;
  }
  // Pages 12 and 13 stay, the count holding at its top.
  for (int page : {12, 13}) {
    Fenetres::Decharger(QStringLiteral("FormPopMenu"));
    FormPopMenu* panneau = Ouvrir(page);
    Laisser();
    // 33000 ticks go beyond 32767, the largest signed 16-bit value: the count must stop there and
    // not wrap round to a negative number.
    for (int i = 0; i < 33000; ++i) panneau->Timer1_Timer();
    Laisser();
    EXPECT_TRUE(PanneauCharge()) << page;
    EXPECT_EQ(panneau->CompteurInactivite(), 32767) << page;
  }
}

// 20 ticks before the move and 30 after make 50, more than the panel stands without use, so it is
// still open only because the move put the count back to 0. The marker sits 2 pixels above the
// entry's top.
TEST_F(PanneauPagesTest, UnDeplacementSurUneEntreeDeplaceLeMarqueurEtRelanceLeDelai) {
  FormPopMenu* panneau = Ouvrir(1);
  for (int i = 0; i < 20; ++i) panneau->Timer1_Timer();
  QLabel* entree = panneau->Menu(10);
  Souris::Deplacer(entree, QPoint(5, 5));
  EXPECT_EQ(panneau->CompteurInactivite(), 0);
  EXPECT_EQ(panneau->ImageSel(1)->y(), entree->y() - 2);
  for (int i = 0; i < 30; ++i) panneau->Timer1_Timer();
  Laisser();
  EXPECT_TRUE(PanneauCharge());
}

TEST_F(PanneauPagesTest, LaBoiteCollerGranditAuHuitiemeCaractere) {
  FormPopMenu* panneau = Ouvrir(1);
  const int hauteur = panneau->Text1()->height();
  panneau->Text1()->setPlainText(QStringLiteral("1234567"));
  EXPECT_EQ(panneau->Text1()->height(), hauteur);
  // A change of the text sets the count below zero, which gives someone typing 15 ticks more than
  // a pointer move does.
  EXPECT_EQ(panneau->CompteurInactivite(), -15);
  panneau->Text1()->setPlainText(QStringLiteral("12345678"));
  EXPECT_EQ(panneau->Text1()->height(), Twips::VersPixels(1035));
}

}  // namespace
