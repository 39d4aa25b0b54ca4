// The real process editor as its openers bring it up: the system menu's
// entry, the home screen's guide link and the company screen's label; the
// main window bringing it back to the front when it is activated again; and
// the delete of an editor that shows no rule.

#include "EnvironnementTest.h"
#include "automation/FormProcessus.h"
#include "automation/NomsAutomation.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "events/PanneauProcessus.h"
#include "platform/Twips.h"
#include "shell/Demarrage.h"
#include "shell/LiensGuide.h"
#include "shell/MenuSysteme.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads the literal as UTF-8, so accents and guillemets typed in this source compare equal to the
// text the editor and the database give back.
QString U(const char* texte) { return QString::fromUtf8(texte); }

// The tests share one starting state: a base with a single rule, scripted replies to messages, and
// a plain main window already shown. Window registrations and instances live in Fenetres, outside
// the fixture, which is why TearDown has to unload them.
class OuvertureEditeurTest : public EnvironnementTest {
 protected:
  // The order counts: the base must exist before the rule is inserted, and the rule before an
  // editor reads its list. A failed ASSERT here makes gtest skip the test body but still run
  // TearDown.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    reponses = RepondeurScripte::Installer();
    // One slot in Subordonne: delay 0, task 3, parameter "Rappeler" and an empty fourth field,
    // closed by "|". The description is bound rather than written into the SQL, and its accents
    // and guillemets are checked again in the editor's list.
    ASSERT_TRUE(OuvrirBase()->Executer(
        QStringLiteral("INSERT INTO Processus (Description, Actif, Declencheur, Param, Subordonne) "
                       "VALUES (?, 1, 0, 'devis', '0;3;Rappeler;|')"),
        {U("Relance « été »")}));
    // A bare QWidget answers to the main window's name, so the tests need nothing of the real one
    // but a top-level window that can be activated.
    Fenetres::Enregistrer(QStringLiteral("Principale"), [] {
      auto* principale = new QWidget;
      principale->setGeometry(100, 50, Twips::VersPixels(16000), Twips::VersPixels(11000));
      return principale;
    });
    Fenetres::AuPremierPlan(QStringLiteral("Principale"));
    EnregistrerMenusSysteme();
    EnregistrerFenetresAutomation();
    // This state is static and outlives a test, so it is emptied to keep one test's rights from
    // reaching the next.
    Principale::Droits.clear();
  }
  // The windows go first, while the environment they were opened in still stands.
  void TearDown() override {
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  static void Cliquer(QWidget* partie, QPoint point) {
    QTest::mousePress(partie, Qt::LeftButton, {}, point);
    QTest::mouseRelease(partie, Qt::LeftButton, {}, point);
  }
  // Null when the editor isn't loaded or the instance is of another type, so callers assert on it
  // before use.
  FormProcessus* Editeur() {
    return qobject_cast<FormProcessus*>(Fenetres::Instance(NomsAutomation::FormProcessus::Nom));
  }
};

TEST_F(OuvertureEditeurTest, ChaqueOuvreurMontreLEditeurAvecSesRegles) {
  PanneauProcessus panneau(SocieteAffaires{[] { return QStringLiteral("7"); }, [] { return QStringLiteral("Lambert"); },
                                           [] { return QString(); }, [] { return 3; }, {}});
  panneau.resize(400, 300);
  panneau.show();
  // An ASSERT that fails inside an opener leaves that lambda alone and not the test; the null
  // check on the editor in the loop then stops it.
  struct Cas {
    const char* nom;
    std::function<void()> ouvrir;
  };
  const Cas cas[] = {
      {"entrée 18 du menu système",
       [] {
         auto* menu = qobject_cast<MenuSysteme*>(Fenetres::AuPremierPlan(QStringLiteral("MenuSysteme")));
         ASSERT_NE(menu, nullptr);
         QLabel* entree = menu->TexteMenu(18);
         ASSERT_TRUE(entree->isEnabled());
         Cliquer(entree, entree->rect().center());
       }},
      {"lien du guide de l'accueil",
       [] {
         const auto code = LiensGuide::Code(QStringLiteral("about:blank#FormProcessus"));
         ASSERT_TRUE(code.has_value());
         ASSERT_EQ(LiensGuide::ActionDuCode(*code), LiensGuide::Action::OuvrirEcran);
         LiensGuide::OuvrirEcran(*code);
       }},
      {"libellé du panneau des processus",
       [&panneau] {
         auto* libelle = panneau.findChild<QLabel*>(QStringLiteral("Label2"));
         ASSERT_NE(libelle, nullptr);
         // The label is one link: its activation is what a click gives.
         Q_EMIT libelle->linkActivated(QStringLiteral("#"));
       }},
  };
  for (const Cas& c : cas) {
    // Without this, the editor left by the previous opener would satisfy the checks even if the
    // current one did nothing.
    Fenetres::Decharger(NomsAutomation::FormProcessus::Nom);
    c.ouvrir();
    FormProcessus* editeur = Editeur();
    ASSERT_NE(editeur, nullptr) << c.nom;
    EXPECT_TRUE(editeur->isVisible()) << c.nom;
    EXPECT_FALSE(editeur->isModal()) << c.nom;
    ASSERT_EQ(editeur->ListeProcessus()->count(), 1) << c.nom;
    EXPECT_EQ(editeur->ListeProcessus()->item(0)->text(), U("Relance « été »")) << c.nom;
  }
  // Checked once after the loop: none of the three openings may have raised a message.
  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
}

TEST_F(OuvertureEditeurTest, LaFenetrePrincipaleActiveeRameneLEditeurDevant) {
  Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom);
  FormProcessus* editeur = Editeur();
  ASSERT_NE(editeur, nullptr);
  QWidget* principale = Fenetres::Instance(QStringLiteral("Principale"));
  principale->activateWindow();
  // Activation is asynchronous. Without the wait, the editor could still be the active window and
  // the checks below would pass without it having been brought back.
  ASSERT_TRUE(QTest::qWaitForWindowActive(principale));
  EXPECT_NE(QApplication::activeWindow(), editeur);
  Demarrage::ActiverPrincipale(*principale);
  EXPECT_TRUE(QTest::qWaitForWindowActive(editeur));
  EXPECT_EQ(QApplication::activeWindow(), editeur);
  // Closed, it is not brought back.
  Fenetres::Decharger(NomsAutomation::FormProcessus::Nom);
  principale->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(principale));
  Demarrage::ActiverPrincipale(*principale);
  // Checks that activating the main window did not load the editor again, which a call opening it
  // by name would have done.
  EXPECT_FALSE(Fenetres::FormChargee(NomsAutomation::FormProcessus::Nom));
  EXPECT_EQ(QApplication::activeWindow(), principale);
}

TEST_F(OuvertureEditeurTest, SupprimerSansProcessusNeDemandeRienEtGardeLaFenetre) {
  Fenetres::AuPremierPlan(NomsAutomation::FormProcessus::Nom);
  FormProcessus* editeur = Editeur();
  ASSERT_NE(editeur, nullptr);
  // The list still has its one row; emptying the model's number alone puts the editor in the state
  // where no rule is chosen.
  editeur->Modele().num.clear();
  QTest::mouseClick(editeur->Supprimer(), Qt::LeftButton);
  EXPECT_EQ(reponses->Textes(), QStringList{U("Vous n'avez pas sélectionné de processus")});
  EXPECT_TRUE(Fenetres::EstChargee(NomsAutomation::FormProcessus::Nom));
  // The rule inserted by SetUp must survive the click, so the refusal comes before any delete
  // reaches the base.
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Processus")).valeur.toInt(), 1);
}

}  // namespace
