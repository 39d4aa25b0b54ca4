// The system menu and its settings sub-menu: entries greyed by the user's
// rights, the page or program each entry opens, the hover bars, the
// sub-menu that follows "Paramètres", and everything closed after a click.

#include "TemoinParametres.h"
#include "EnvironnementTest.h"
#include "Souris.h"
#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "shell/FormBlack.h"
#include "shell/MenuSysteme.h"
#include "shell/MenuSysteme2.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Demarrages : public Lanceur {
 public:
  // Reports success, so the menu carries on as if the program had started.
  bool Demarrer(const Commande& commande) override {
    programmes << commande.programme;
    return true;
  }
  bool OuvrirAvecBureau(const QString&) override { return false; }
  QStringList programmes;
};

// Rights strings of 21 flags with the listed ones cleared.
QString Droits(std::initializer_list<int> retires) {
  // Flags count from 0, so Droits({11}) clears the twelfth one. A number has to lie between 0 and
  // 20 to stay inside the list.
  QStringList drapeaux(21, QStringLiteral("1"));
  for (int n : retires) drapeaux[n] = QStringLiteral("0");
  return drapeaux.join(u';');
}

// A user's rights and the entries they leave greyed.
struct CasDroits {
  const char* nom;
  QString droits;
  // Entry indexes when the case is used for the main menu, page numbers when it is used for the
  // sub-menu.
  QList<int> grises;
};

class MenuSystemeTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Principale::CheminInitial = Dossier(QStringLiteral("install"));
    // A static member of the menu class: it outlives the test, which is why TearDown clears it.
    MenuSysteme::s_dossierProgrammes = Dossier(QStringLiteral("programmes"));
    TemoinParametres::pages.clear();
    // The fixture keeps a share of the launcher it installs, so the tests can read what was
    // started.
    demarrages = std::make_shared<Demarrages>();
    DefinirLanceur(demarrages);
    Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
      auto* principale = new QWidget;
      // The menu, its shadow and the sub-menu are placed from this window's frame, so it needs a
      // known position and size.
      principale->setGeometry(100, 50, Twips::VersPixels(16000), Twips::VersPixels(11000));
      return principale;
    });
    Fenetres::AuPremierPlan(QStringLiteral("Principale"));
    Fenetres::Enregistrer(QStringLiteral("FormBlack"), [] { return new FormBlack; });
    Fenetres::Enregistrer(QStringLiteral("FormParametres"), [] { return new TemoinParametres; });
    Fenetres::Enregistrer(QStringLiteral("FormProcessus"), [] { return new QWidget; });
    EnregistrerMenusSysteme();
  }
  void TearDown() override {
    EnvironnementTest::TearDown();
    // Removes the recording launcher so that it does not stay installed after this test.
    DefinirLanceur(nullptr);
    MenuSysteme::s_dossierProgrammes.clear();
  }

  // Opens the menu if needed and brings it to the front. SousMenu() only looks the sub-menu up and
  // gives null when it is not there, which the tests use to see that it has closed.
  MenuSysteme* Menu() { return qobject_cast<MenuSysteme*>(Fenetres::AuPremierPlan(QStringLiteral("MenuSysteme"))); }
  MenuSysteme2* SousMenu() { return qobject_cast<MenuSysteme2*>(Fenetres::Instance(QStringLiteral("MenuSysteme2"))); }
  static void Clic(QWidget* partie) { Souris::Cliquer(partie, partie->rect().center()); }
  // Runs pending events first, then requires the menu, the sub-menu and the shadow all to be gone.
  static bool ToutFerme() {
    QCoreApplication::processEvents();
    return !Fenetres::EstChargee(QStringLiteral("MenuSysteme")) && !Fenetres::EstChargee(QStringLiteral("MenuSysteme2")) &&
           !Fenetres::EstChargee(QStringLiteral("FormBlack"));
  }

  std::shared_ptr<Demarrages> demarrages;
};

TEST_F(MenuSystemeTest, LesDroitsGrisentLesEntrees) {
  // An empty rights string greys nothing. Right 11 governs entries 11, 16 and 18, right 12 governs
  // entry 26 and right 0 governs entry 1; the last case shows that the effects add up.
  const CasDroits cas[] = {
      {"tous", QString(), {}},
      {"sansAdministration", Droits({11}), {11, 16, 18}},
      {"sansConsultation", Droits({12}), {26}},
      {"sansContacts", Droits({0}), {1}},
      {"aucun", Droits({0, 11, 12}), {1, 11, 16, 18, 26}},
  };
  for (const CasDroits& c : cas) {
    Principale::Droits = c.droits;
    MenuSysteme* menu = Menu();
    ASSERT_TRUE(menu);
    // Goes through the whole list of entries, so one greyed by mistake fails as surely as one left
    // enabled.
    for (const MenuSysteme::Entree& entree : MenuSysteme::Entrees()) {
      EXPECT_EQ(!menu->TexteMenu(entree.index)->isEnabled(), c.grises.contains(entree.index))
          << c.nom << " " << entree.index;
    }
    Fenetres::Decharger(QStringLiteral("MenuSysteme"));
  }
}

TEST_F(MenuSystemeTest, ChaqueEntreeOuvreSaPageOuSonProgramme) {
  // Both companions are built beside the program, under these names.
  auto programme = [](const QString& nom) {
    QFile fichier(MenuSysteme::s_dossierProgrammes + u'/' + nom);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    // The launcher only notes the path, so an empty file with the execute bit is enough.
    fichier.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    return fichier.fileName();
  };
  const QFile telvane(programme(QStringLiteral("telvane")));
  const QString aide = programme(QStringLiteral("aidebx"));
  struct Cas {
    int index;
    QString droits;
    QList<int> pages;
    QString ecran;
    QString programme;
  };
  // Entry 10 depends on the user: with all rights it opens page 0, without right 11 it opens page
  // 1. The other entries lead to one fixed page, screen or program.
  const Cas cas[] = {
      {1, {}, {8}, {}, {}},
      {11, {}, {20}, {}, {}},
      {16, {}, {16}, {}, {}},
      {18, {}, {}, QStringLiteral("FormProcessus"), {}},
      {26, {}, {}, {}, telvane.fileName()},
      {10, {}, {0}, {}, {}},
      {10, Droits({11}), {1}, {}, {}},
      {14, {}, {}, {}, aide},
      {19, {}, {11}, {}, {}},
      // A greyed entry opens nothing: the menu stays open (it says why).
      {18, Droits({11}), {}, {}, {}},
  };
  for (const Cas& c : cas) {
    Principale::Droits = c.droits;
    TemoinParametres::pages.clear();
    demarrages->programmes.clear();
    // Left loaded by an earlier case, this screen would look as if the present click had opened
    // it.
    Fenetres::Decharger(QStringLiteral("FormProcessus"));
    Fenetres::AuPremierPlan(QStringLiteral("Principale"));
    MenuSysteme* menu = Menu();
    // Read before the click, because an active entry closes the menu and its label can no longer
    // be asked.
    const bool actif = menu->TexteMenu(c.index)->isEnabled();
    Clic(menu->TexteMenu(c.index));
    EXPECT_EQ(TemoinParametres::pages, c.pages) << c.index;
    EXPECT_EQ(Fenetres::FormChargee(QStringLiteral("FormProcessus")), !c.ecran.isEmpty()) << c.index;
    EXPECT_EQ(demarrages->programmes, c.programme.isEmpty() ? QStringList() : QStringList{c.programme}) << c.index;
    // An active entry closes everything, a greyed one leaves the menu open.
    EXPECT_EQ(ToutFerme(), actif) << c.index;
    Fenetres::Decharger(QStringLiteral("MenuSysteme"));
  }
  // A single message for the whole list: the one from the last, greyed case. No entry that opened
  // something may have spoken.
  EXPECT_EQ(reponses->Textes().size(), 1);
}

// A user without the right clicks a greyed entry: told why, nothing opens.
TEST_F(MenuSystemeTest, UneEntreeGriseeDitPourquoiElleNOuvreRien) {
  const struct {
    int index;
    int refuse;
    const char* droit;
  } cas[] = {
      {16, 11, "Fonctions d'administration"},
      {11, 11, "Fonctions d'administration"},
      {1, 0, "Création - MAJ des contacts"},
      {26, 12, "Consultation informations d'autrui"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.index);
    // Clears just the one right the entry depends on, so the name in the message can only be that
    // one.
    Principale::Droits = Droits({c.refuse});
    // A new responder for each case, so its list holds only the message of this click.
    reponses = RepondeurScripte::Installer();
    TemoinParametres::pages.clear();
    MenuSysteme* menu = Menu();
    ASSERT_FALSE(menu->TexteMenu(c.index)->isEnabled());
    Clic(menu->TexteMenu(c.index));
    EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Vous n'avez pas accès à cette fonctionnalité : elle "
                                                             "demande le droit « %1 ».")
                                                  .arg(QString::fromUtf8(c.droit))});
    EXPECT_TRUE(TemoinParametres::pages.isEmpty());
    EXPECT_TRUE(demarrages->programmes.isEmpty());
    Fenetres::Decharger(QStringLiteral("MenuSysteme"));
  }
}

TEST_F(MenuSystemeTest, UnProgrammeAbsentDonneSonMessageEtRienNeDemarre) {
  struct Cas {
    int index;
    QString message;
  };
  // No program file is created in this test, so both entries find their companion absent.
  const Cas cas[] = {
      {14, QStringLiteral("Impossible de lancer l'aide. Exécuter à nouveau le fichier d'installation de Brennix")},
      {26, QStringLiteral("Impossible de lancer Telvane. Exécuter à nouveau le fichier d'installation de Brennix")},
  };
  for (const Cas& c : cas) {
    Clic(Menu()->TexteMenu(c.index));
    // value(0) gives an empty string when no message came, so the test fails cleanly instead of
    // reading outside the list.
    EXPECT_EQ(reponses->Textes().value(0), c.message) << c.index;
    EXPECT_EQ(reponses->Textes().size(), 1) << c.index;
    EXPECT_TRUE(demarrages->programmes.isEmpty()) << c.index;
    // Even when the program is absent, the click closes the menu, unlike a click on a greyed
    // entry.
    EXPECT_TRUE(ToutFerme()) << c.index;
    reponses = RepondeurScripte::Installer();
  }
}

TEST_F(MenuSystemeTest, LeMenuSePoseSousLeBoutDeLaFenetreSurSonOmbre) {
  MenuSysteme* menu = Menu();
  const QRect principale = Fenetres::Instance(QStringLiteral("Principale"))->frameGeometry();
  // The menu's right edge stands 150 twips inside the frame of the main window.
  EXPECT_EQ(menu->x(), principale.x() + principale.width() - menu->width() - Twips::VersPixels(150));
  EXPECT_EQ(menu->y(), principale.y() + Twips::VersPixels(1540));
  QWidget* ombre = Fenetres::Instance(QStringLiteral("FormBlack"));
  ASSERT_TRUE(ombre);
  // The shadow reaches 200 twips further left and 170 further down. Since its width grows by the
  // same 200, its right edge falls on the menu's.
  EXPECT_EQ(ombre->geometry(), QRect(menu->x() - Twips::VersPixels(200), menu->y(), menu->width() + Twips::VersPixels(200),
                                     menu->height() + Twips::VersPixels(170)));
  // The bar is parked below the bottom edge of the menu, where it cannot be seen.
  EXPECT_GT(menu->ImageSel()->y(), menu->height()) << "no bar before the pointer rests on an entry";
  // The fade runs on: the menu ends opaque, the shadow at 60 / 255.
  for (int i = 0; i < 40 && menu->windowOpacity() < 1.0; ++i) QTest::qWait(20);
  EXPECT_EQ(menu->windowOpacity(), 1.0);
  EXPECT_NEAR(ombre->windowOpacity(), 60 / 255.0, 0.01);
}

TEST_F(MenuSystemeTest, ParametresOuvreLeSousMenuQuiSeFermeAilleurs) {
  MenuSysteme* menu = Menu();
  // Resting the pointer on entry 10 is enough to open the sub-menu, no click is needed.
  Souris::Deplacer(menu->TexteMenu(10), QPoint(5, 5));
  ASSERT_TRUE(SousMenu());
  EXPECT_TRUE(SousMenu()->isVisible());
  EXPECT_EQ(menu->ImageSel()->y(), menu->TexteMenu(10)->y() - Twips::VersPixels(50));
  const QRect principale = Fenetres::Instance(QStringLiteral("Principale"))->frameGeometry();
  // Measured from the main window and not from the menu: 5100 twips in from its right edge and
  // 2220 + 1200 = 3420 down from its top.
  EXPECT_EQ(SousMenu()->pos(), QPoint(principale.x() + principale.width() - Twips::VersPixels(5100),
                                      principale.y() + Twips::VersPixels(2220 + 1200)));
  // Any move to another entry tested here closes the sub-menu and takes the bar along.
  Souris::Deplacer(menu->TexteMenu(14), QPoint(5, 5));
  EXPECT_FALSE(SousMenu());
  EXPECT_EQ(menu->ImageSel()->y(), menu->TexteMenu(14)->y() - Twips::VersPixels(50));
  Souris::Deplacer(menu->TexteMenu(10), QPoint(5, 5));
  EXPECT_TRUE(SousMenu());
  Fenetres::Decharger(QStringLiteral("MenuSysteme"));
  EXPECT_FALSE(SousMenu()) << "the sub-menu goes with the menu";
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormBlack")));
}

TEST_F(MenuSystemeTest, UneEntreeGriseeNeDeplacePasLaBarre) {
  Principale::Droits = Droits({11});
  MenuSysteme* menu = Menu();
  // The bar is first brought onto an active entry, so that staying put differs from never having
  // been shown.
  Souris::Deplacer(menu->TexteMenu(1), QPoint(5, 5));
  const int y = menu->ImageSel()->y();
  Souris::Deplacer(menu->TexteMenu(16), QPoint(5, 5));
  EXPECT_EQ(menu->ImageSel()->y(), y);
}

TEST_F(MenuSystemeTest, LeSousMenuGriseParDroitsEtOuvreLaPageChoisie) {
  // Without right 11 six pages are greyed, without right 9 only page 13.
  const CasDroits cas[] = {
      {"tous", QString(), {}},
      {"sansAdministration", Droits({11}), {0, 3, 5, 7, 14, 15}},
      {"sansPlanning", Droits({9}), {13}},
  };
  for (const CasDroits& c : cas) {
    Principale::Droits = c.droits;
    for (const MenuSysteme2::Entree& entree : MenuSysteme2::Entrees()) {
      TemoinParametres::pages.clear();
      // The menu and sub-menu are opened again for each page, because the click at the end of a
      // turn closes them both.
      Souris::Deplacer(Menu()->TexteMenu(10), QPoint(5, 5));
      MenuSysteme2* sousMenu = SousMenu();
      ASSERT_TRUE(sousMenu);
      const bool gris = c.grises.contains(entree.page);
      EXPECT_EQ(sousMenu->EstGris(entree.page), gris) << c.nom << " " << entree.page;
      // Taken before the pointer moves, as a greyed page must leave the bar exactly where it was.
      const int avant = sousMenu->ImageSel()->y();
      Souris::Deplacer(sousMenu->Parametre(entree.page), QPoint(5, 5));
      EXPECT_EQ(sousMenu->ImageSel()->y(),
                gris ? avant : sousMenu->Parametre(entree.page)->y() - Twips::VersPixels(30))
          << c.nom << " " << entree.page;
      Clic(sousMenu->Parametre(entree.page));
      EXPECT_EQ(TemoinParametres::pages, gris ? QList<int>{} : QList<int>{entree.page}) << c.nom << " " << entree.page;
      // Here a greyed page also closes everything, though it opens nothing. This differs from the
      // main menu, where a greyed entry leaves the menu open.
      EXPECT_TRUE(ToutFerme()) << c.nom << " " << entree.page;
    }
  }
}

}  // namespace
