// The icons of the menu band as a user points at them and clicks them.

#include "FenetrePrincipaleTest.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "settings/FormParametres.h"
#include "shell/BarreIcones.h"
#include "shell/Icones.h"
#include "shell/Minuterie.h"

#include <QApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QShowEvent>
#include <gtest/gtest.h>

namespace {

const QString kRefus = QStringLiteral("Vous n'avez pas accès à cette fonctionnalité");

// Every test starts from the same state, a wide window with all ten icons on and FormNewPop
// registered as a plain widget. A test that needs a narrower window, a hidden icon or a missing
// right changes just that part itself.
class BarreIconesTest : public FenetrePrincipaleTest {
 protected:
  void SetUp() override {
    FenetrePrincipaleTest::SetUp();
    Taille(24000, 13000);
    // The characters count from 1, so the nth one stands for icon n: the mask "1111011111" used
    // further down hides icon 5. Icon 0 has no character here.
    Masque(QStringLiteral("1111111111"));
    Fenetres::Enregistrer(QStringLiteral("FormNewPop"), [] { return new QWidget; });
    reponses->Questions();
  }
  // The rights string with the one flag n refused.
  static QString SansDroit(int n) {
    // There are fourteen flags, counted from 0, so n must lie between 0 and 13. SansDroit(2) gives
    // "1;1;0;1;" and so on, with no semicolon at the end.
    QStringList drapeaux(14, QStringLiteral("1"));
    drapeaux[n] = QStringLiteral("0");
    return drapeaux.join(u';');
  }
  bool Montre(const QString& nom) { return Fenetres::FormChargee(nom); }
};

TEST_F(BarreIconesTest, ChaqueIconeAmeneSonEcranDevantPuisLaBarreDuBas) {
  // Icons 2, 8 and 10 have tests of their own further down, because their clicks do more than
  // bring one window forward.
  for (int index : {1, 3, 4, 5, 6, 7, 9}) {
    Cliquer(index);
    EXPECT_TRUE(Montre(Icones::Fenetre(index))) << index;
    EXPECT_EQ(Principale::EcranEnCours, QString::number(index));
    EXPECT_EQ(Devant(), QStringLiteral("FormBasDePage")) << index;
    // StackingOrder lists the windows from the back to the front, so the last entry is the bottom
    // bar and the one at size() - 2 is the screen the icon has just opened.
    const QList<QMdiSubWindow*> ordre = F().ZoneEcrans()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(ordre.at(ordre.size() - 2)->widget()->objectName(), Icones::Fenetre(index)) << "just behind the bottom bar";
  }
}

TEST_F(BarreIconesTest, LIconeSuiviMetLeCurseurDansLaRecherche) {
  // Going through icon 3 first makes the click on icon 1 a real change of screen, so the focus
  // checked below is not one left from the start.
  Cliquer(3);
  Cliquer(1);
  QWidget* recherche = Fenetres::Instance(QStringLiteral("FormProspect"))->findChild<QWidget*>(QStringLiteral("Recherche"));
  ASSERT_TRUE(recherche);
  // The window is asked for its own focus widget, which it remembers even while it is not the
  // active window. QApplication::focusWidget() would depend on the desktop giving the test window
  // the focus.
  EXPECT_EQ(F().focusWidget(), recherche);
}

TEST_F(BarreIconesTest, SansLeDroitLeClicEstRefuseMaisFermeLAccueilEtLeRappel) {
  // The number of an icon and the position of its right are two separate numberings: icon 2
  // depends on flag 9 and icon 9 on flag 5. The table pairs them.
  struct Cas {
    int icone;
    int droit;
  };
  for (const Cas& cas : {Cas{2, 9}, Cas{3, 6}, Cas{4, 10}, Cas{5, 7}, Cas{8, 8}, Cas{9, 5}}) {
    Principale::Droits = SansDroit(cas.droit);
    // Each round puts back screen 1 and both windows, since the refused click of the round before
    // has closed them. Without this the checks at the end of the loop would pass without the click
    // doing anything.
    Principale::DefinirEcranEnCours(QStringLiteral("1"));
    Fenetres::AuPremierPlan(QStringLiteral("FormAccueil"));
    Fenetres::AuPremierPlan(QStringLiteral("FormNewPop"));
    // The questions pile up from one round to the next, so the check compares with the count just
    // before the click.
    const int avant = reponses->Questions().size();
    Cliquer(cas.icone);
    ASSERT_EQ(reponses->Questions().size(), avant + 1) << cas.icone;
    EXPECT_EQ(reponses->Questions().last().texte, kRefus);
    EXPECT_EQ(reponses->Questions().last().style, 0);
    EXPECT_FALSE(Fenetres::EstChargee(Icones::Fenetre(cas.icone))) << cas.icone;
    EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAccueil")));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormNewPop")));
  }
  // Flag 9 belongs to icon 2. Icon 3 looks at flag 6, which is still 1 in this string.
  Principale::Droits = SansDroit(9);
  Cliquer(3);
  EXPECT_TRUE(Montre(QStringLiteral("FormMailing"))) << "another right does not stop icon 3";
}

TEST_F(BarreIconesTest, UnClicDansLeBasDUneIconeOuvreLePanneauSurSonMenu) {
  // The panel takes the number of the icon clicked as its menu, while the current screen stays at
  // 1: a click in the lower part opens a menu and does not change screen.
  for (int index : {4, 1, 9}) {
    Cliquer(index, kBas);
    ASSERT_TRUE(Montre(QStringLiteral("FormPopMenu"))) << index;
    EXPECT_EQ(Fenetres::Instance(QStringLiteral("FormPopMenu"))->property("NumMenu").toString(), QString::number(index));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormNewWeb")));
    EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
  }
  // Flag 10 is the one icon 4 needs. Only the message is checked here, because the loop above may
  // have left the panel open.
  Principale::Droits = SansDroit(10);
  Cliquer(4, kBas);
  EXPECT_EQ(reponses->Textes().last(), kRefus) << "the right comes first";
}

TEST_F(BarreIconesTest, LeBasDeLIconeOptionsOuvreLeMenuSysteme) {
  Cliquer(Icones::Options, kBas);
  EXPECT_TRUE(Montre(QStringLiteral("MenuSysteme")));
  EXPECT_FALSE(Montre(QStringLiteral("FormPopMenu")));
}

TEST_F(BarreIconesTest, LeClicSuitLaZoneDuDernierDeplacement) {
  // The pointer moves to the lower part, yet the click is then sent at y = 10, in the upper part.
  // The panel still opens, because the zone is decided by the last move and not by the position of
  // the click.
  Pointer(4, kBas);
  Souris::Cliquer(Icone(4), QPoint(10, 10));
  EXPECT_TRUE(Montre(QStringLiteral("FormPopMenu")));
  Pointer(4, 10);
  EXPECT_FALSE(F().Barre().ZoneBasseIcone());
  // At 15 twips a pixel, 600 twips is pixel 40, which still counts as the upper part. Pixel 41, or
  // 615 twips, is the first of the lower part, so the limit itself is left out.
  Pointer(4, 600 / 15);
  EXPECT_FALSE(F().Barre().ZoneBasseIcone()) << "600 twips is not yet the lower part";
  Pointer(4, 600 / 15 + 1);
  EXPECT_TRUE(F().Barre().ZoneBasseIcone());
}

TEST_F(BarreIconesTest, LeCalendrierVientAvecLAgendaSurUneFenetreLarge) {
  Taille(18000, 13000);
  Cliquer(2);
  EXPECT_TRUE(Montre(QStringLiteral("FormNewCal")));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormListeActions"))) << "18000 twips is not wide";
  // The window is widened before the same icon is clicked again, so the width is the one thing
  // that differs between the two clicks.
  Taille(24000, 13000);
  Cliquer(2);
  ASSERT_TRUE(Montre(QStringLiteral("FormListeActions")));
  EXPECT_EQ(Devant(), QStringLiteral("FormListeActions")) << "the panel ends up in front, beside the calendar";
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("2"));
}

TEST_F(BarreIconesTest, LEditeurDeModelesRecoitLaSocieteAffichee) {
  // The company number has to be on FormProspect before the click, because the editor is given it
  // when the icon opens it. It arrives under another property name, NumSocCourant.
  Fenetres::Instance(QStringLiteral("FormProspect"))->setProperty("Num", QStringLiteral("417"));
  Cliquer(8);
  ASSERT_TRUE(Montre(QStringLiteral("FormNewModeles")));
  EXPECT_EQ(Fenetres::Instance(QStringLiteral("FormNewModeles"))->property("NumSocCourant").toString(), QStringLiteral("417"));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("8"));
}

// The template editor's window, its frame and close box included, fits the
// main window's area, and a main window shown again as it was (its native
// window made anew when the editor's web view comes in) keeps it open.
TEST_F(BarreIconesTest, LEditeurDeModelesTientDansLaFenetreEtResteOuvert) {
  Cliquer(8);
  ASSERT_TRUE(Montre(QStringLiteral("FormNewModeles")));
  QWidget* enveloppe = Fenetres::Enveloppe(QStringLiteral("FormNewModeles"));
  ASSERT_NE(enveloppe, nullptr);
  // The geometry of a window in the area is given in the coordinates of the viewport, so this is
  // the rectangle to compare it with.
  const QRect zone = F().ZoneEcrans()->viewport()->rect();
  EXPECT_TRUE(zone.contains(enveloppe->geometry()))
      << enveloppe->geometry().x() << "," << enveloppe->geometry().y() << " " << enveloppe->geometry().width() << "x"
      << enveloppe->geometry().height() << " in " << zone.width() << "x" << zone.height();
  EXPECT_EQ(enveloppe->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(enveloppe->width(), zone.width());

  // The two events are sent by hand to act out a window shown again without a change: the old and
  // new sizes of the resize are equal. Work that was put off then runs in processEvents, before
  // the check, so a late closing would be seen too.
  QShowEvent montre;
  QApplication::sendEvent(&F(), &montre);
  QResizeEvent memeTaille(F().size(), F().size());
  QApplication::sendEvent(&F(), &memeTaille);
  QApplication::processEvents();
  EXPECT_TRUE(Montre(QStringLiteral("FormNewModeles")));
  // A real change of size still closes it.
  Taille(22000, 12500);
  EXPECT_FALSE(Montre(QStringLiteral("FormNewModeles")));
}

TEST_F(BarreIconesTest, LIconeEditionOuvreLeChoixDesIcones) {
  Cliquer(Icones::Edition);
  ASSERT_TRUE(Montre(QStringLiteral("FormPopMenu")));
  EXPECT_EQ(Fenetres::Instance(QStringLiteral("FormPopMenu"))->property("NumMenu").toString(), QStringLiteral("10"));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1")) << "icon 10 is no screen";
}

// (A refused click shows its message, and the message box itself takes the
// backdrop away.)
TEST_F(BarreIconesTest, SeulUnClicMeneAuBoutFermeLeFond) {
  struct Cas {
    int icone;
    int y;
    bool fondFerme;
  };
  // Icon 6 comes twice to separate the two zones: a click at y = 10 closes the backdrop, while one
  // in the lower part leaves it. Icon 0 leaves it even in its upper part.
  for (const Cas& cas : {Cas{1, 10, true}, Cas{10, 10, true}, Cas{6, 10, true}, Cas{0, 10, false}, Cas{6, kBas, false}}) {
    // The backdrop is brought back on each round, since the cases that succeed have closed it.
    Fenetres::AuPremierPlan(QStringLiteral("FormVide"));
    Cliquer(cas.icone, cas.y);
    EXPECT_EQ(!Fenetres::EstChargee(QStringLiteral("FormVide")), cas.fondFerme) << cas.icone << " at " << cas.y;
  }
}

TEST_F(BarreIconesTest, LIconePointeePrendSonImageEclaireeEtRendLaPrecedente) {
  // The ratio is text with a decimal comma, and it is set before AfficherMenu so that the band
  // takes its pictures for that scale. The names checked below then end in -120, which is 96 x
  // 1.25, whereas at the ordinary ratio they have no suffix.
  Principale::RatioDPI = QStringLiteral("1,25");
  F().AfficherMenu();
  Pointer(3);
  // The panel opens after the pointer has reached icon 3, so the move onto icon 5 is what closes
  // it.
  Fenetres::AuPremierPlan(QStringLiteral("FormPopMenu"));
  Pointer(5);
  EXPECT_EQ(Icone(5)->Fichier(), QStringLiteral("NewMenu5H-120.bmp"));
  EXPECT_EQ(Icone(3)->Fichier(), QStringLiteral("NewMenu3-120.bmp"));
  EXPECT_EQ(Principale::PrecIndex, QStringLiteral("5"));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormPopMenu"))) << "moving onto another icon closes the panel";
  for (int i = 0; i < Icones::Nombre; ++i) {
    if (i != 5) {
      EXPECT_FALSE(Icone(i)->Fichier().contains(u'H')) << "one highlighted icon at a time: " << i;
    }
  }
}

TEST_F(BarreIconesTest, BougerDansLaMemeIconeNeChangeQueLaZone) {
  Pointer(6);
  // The panel is opened once the pointer is already on icon 6. The two moves that follow stay
  // inside that icon, so neither the panel nor the picture may change.
  Fenetres::AuPremierPlan(QStringLiteral("FormPopMenu"));
  const QString image = Icone(6)->Fichier();
  Pointer(6, kBas);
  Pointer(6, 5);
  EXPECT_EQ(Icone(6)->Fichier(), image);
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("FormPopMenu")));
}

TEST_F(BarreIconesTest, UneIconeCacheeQuiRecoitUneImageSeRefermeAuMenuSuivant) {
  // Icon 5 is lit and then hidden, so it is still the icon the pointer was on last. The move onto
  // icon 6 therefore gives it a picture again, which the next AfficherMenu has to take away.
  Pointer(5);
  Masque(QStringLiteral("1111011111"));
  ASSERT_TRUE(Icone(5)->isHidden());
  // The place is read after the mask is applied, when icon 6 has already closed up.
  const int place = Icone(6)->x();
  Pointer(6);
  EXPECT_TRUE(Icone(5)->AImage()) << "the icon left by the pointer gets its ordinary picture, hidden or not";
  F().AfficherMenu();
  EXPECT_FALSE(Icone(5)->AImage());
  EXPECT_TRUE(Icone(5)->isHidden());
  EXPECT_EQ(Icone(6)->x(), place) << "no gap opens where the hidden icon stands";
}

TEST_F(BarreIconesTest, LaMinuterieMarqueLIconeDeLEcranEnCours) {
  Pointer(4);
  // The screen changes here without a click, so the highlight stays on icon 4 until the timer puts
  // it right.
  Principale::DefinirEcranEnCours(QStringLiteral("2"));
  // At least one tick runs even if the counter starts on a multiple of ten, and the loop then goes
  // on to the next such multiple.
  do F().Minuterie().Tic();
  while (F().Minuterie().CompteurSecondes() % 10 != 0);
  EXPECT_EQ(Icone(2)->Fichier(), QStringLiteral("NewMenu2H.bmp"));
  EXPECT_EQ(Icone(4)->Fichier(), QStringLiteral("NewMenu4.bmp"));
  EXPECT_FALSE(F().Barre().ZoneBasseIcone());
}

TEST_F(BarreIconesTest, LaBaseOuvreLesParametresSurLaPageBaseDeDonnees) {
  // The casts give both entries one type, without which the list in braces could not be deduced.
  for (QWidget* cible : {static_cast<QWidget*>(Bande().ImageReseau()), static_cast<QWidget*>(Bande().LocBase())}) {
    // The window is closed first, so that each of the two targets has to open it by itself.
    Fenetres::Decharger(QStringLiteral("FormParametres"));
    Souris::Cliquer(cible, QPoint(3, 3));
    auto* parametres = qobject_cast<FormParametres*>(Fenetres::Instance(QStringLiteral("FormParametres")));
    ASSERT_TRUE(parametres && parametres->isVisible()) << qPrintable(cible->objectName());
    EXPECT_EQ(parametres->Page(), 8);
    EXPECT_EQ(FormParametres::LibellePage(parametres->Page()), QStringLiteral("Base de données"));
  }
}

TEST_F(BarreIconesTest, LeHautDuFondDeBandeFermeLeMenuSysteme) {
  struct Cas {
    int y;  // twips
    bool ferme;
  };
  // In pixels this is 945 / 15 = 63 against 960 / 15 = 64: the menu closes on pixel 63 and stays
  // from pixel 64 on.
  for (const Cas& cas : {Cas{945, true}, Cas{960, false}}) {
    Fenetres::AuPremierPlan(QStringLiteral("MenuSysteme"));
    Souris::Deplacer(Bande().ImageMenu(), QPoint(5, cas.y / 15));
    EXPECT_EQ(!Fenetres::EstChargee(QStringLiteral("MenuSysteme")), cas.ferme) << cas.y;
  }
}

TEST_F(BarreIconesTest, LeMenuSystemeSurgitPresDuBoutDeLaBande) {
  // At 15 twips a pixel this is (19500 / 15, 1050 / 15), or (1300, 70). Once maximized, the menu
  // stands 300 twips from the right end instead of 4500.
  EXPECT_EQ(F().PositionMenuSysteme(), QPoint(Twips::VersPixels(24000 - 4500), Twips::VersPixels(1050)));
  F().showMaximized();
  QCoreApplication::processEvents();
  // The width is read again here, after the events have run, because maximizing changes it.
  EXPECT_EQ(F().PositionMenuSysteme(), QPoint(Twips::VersPixels(F().LargeurTwips() - 300), Twips::VersPixels(1050)));
}

}  // namespace
