// Clicks in the company tree: the card, the pop-up menus, the multi-selection
// of Ctrl- and Shift-clicks, heavy groups and the register search.

#include "ArbreTest.h"
#include "companies/MenusCarte.h"
#include "companies/SelectionArbre.h"
#include "core/Fenetres.h"
#include "core/Importations.h"
#include "core/OutilsFenetres.h"

#include <QLineEdit>
#include <QMenu>

namespace {

// The expected backgrounds come from the constants of the code under test, so a change of shade
// there does not break these tests. They are signed 64-bit because Fond() can also give -1, as the
// test on contacts expects.
constexpr qint64 kGris = SelectionArbre::kFondSelection;
constexpr qint64 kBlanc = SelectionArbre::kFondNormal;

}  // namespace

class SelectionArbreTest : public ArbreTest {
 protected:
  // The parent's SetUp() comes first because ecran is used right after it. The ASSERT on the menu
  // stops the test body from running with a null pointer if the category menu is not found.
  void SetUp() override {
    ArbreTest::SetUp();
    menuCategorie = MenusCarte::MenuCategorie(*ecran);
    ASSERT_NE(menuCategorie, nullptr);
    // A click closes or opens windows by name, so blank ones are registered under those names and
    // the tests can ask whether each is loaded without the real screens.
    for (const char* nom : {"FormAccueil", "FormDetailFinance", "FormContact", "FormEnvoiSMS", "FormAssistImportSoc"}) {
      const QString ecranNom = QString::fromLatin1(nom);
      // The name is captured by copy: the factory is called later, when the loop variable is gone.
      Fenetres::Enregistrer(ecranNom, [ecranNom] { return Fenetres::NouvelEcranVide(ecranNom); });
    }
  }

  // Five clients s1 to s5 and one prospect s6.
  void Clients() {
    // The tests write the keys s1 to s6 out in full, so these must be the first companies
    // inserted, in this order: ALPHA gets 1, ECHO 5 and ZOULOU 6.
    for (const char* nom : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"}) Societe(QString::fromLatin1(nom), QStringLiteral("Client"));
    Societe(QStringLiteral("ZOULOU"), QStringLiteral("Prospect"));
    Construire();
  }

  // Found in SetUp() and not owned here; the tests only look at it and hide it.
  QMenu* menuCategorie = nullptr;
};

TEST_F(SelectionArbreTest, LeClicGaucheMontreLaSocieteLeDroitOuvreLeMenuQuiConvient) {
  Clients();
  Clic(QStringLiteral("s3"));
  EXPECT_EQ(ecran->Num(), QStringLiteral("3"));
  EXPECT_FALSE(ecran->ClicDroit());
  EXPECT_FALSE(menuCategorie->isVisible());

  // On a company, the card shows it and pops the company menu up itself:
  // the flag is up when the card is asked, and the card lowers it.
  Clic(QStringLiteral("s6"), Qt::RightButton);
  EXPECT_EQ(ecran->Num(), QStringLiteral("6"));
  EXPECT_FALSE(ecran->ClicDroit());
  EXPECT_TRUE(ecran->MenuProspect()->isVisible());
  EXPECT_FALSE(menuCategorie->isVisible());
  // The pop-up stays up after the simulated click, so it is closed by hand before the next one.
  ecran->MenuProspect()->hide();

  Clic(QStringLiteral("PROSPECT"), Qt::RightButton);
  EXPECT_TRUE(menuCategorie->isVisible());
  // A right click on a group moves the tree's selected node to the group but leaves the card
  // alone: Num() is still 6, from the click before.
  EXPECT_EQ(ecran->NodeSel(), QStringLiteral("PROSPECT"));
  EXPECT_FALSE(ecran->ClicDroit());
  EXPECT_EQ(ecran->Num(), QStringLiteral("6"));
  EXPECT_FALSE(ecran->ClicEnCours());
  menuCategorie->hide();

  // A left click after two right clicks checks that no right-click state is left over: the company
  // is shown and no menu comes back.
  Clic(QStringLiteral("s2"));
  EXPECT_EQ(ecran->Num(), QStringLiteral("2"));
  EXPECT_FALSE(ecran->ClicDroit());
  EXPECT_FALSE(menuCategorie->isVisible());
}

TEST_F(SelectionArbreTest, CtrlEtMajusculeAjoutentLesSocietesEnGris) {
  Clients();
  // One row is a plain click, an optional change of the card's company, then clicks with
  // modifiers. The expected selection is the text the screen keeps: each number followed by a
  // space, in the order of adding, so "2 4 " ends with a space.
  struct Cas {
    const char* nom;
    QString depart;  // left click first
    QString numCarte;  // then the card shows this company ("" keeps it)
    QList<std::pair<QString, Qt::KeyboardModifiers>> clics;
    QString selection;
    // The nodes expected grey; the other keys checked must be white.
    QStringList gris;
  };
  // Ctrl takes in the card's company first, then the one clicked: s2 shown and s4 clicked give "2
  // 4 ". Shift adds the range in tree order whichever end is clicked: from s4 up to s2 gives "2 3
  // 4 ". The range is appended whole: with "1 5 " selected and 5 on the card, Shift on s2 adds 2 3
  // 4 5, so 5 stands twice. When the card's company, 999, has no node, the range starts from s2,
  // clicked before. Both modifiers together, or Ctrl on a group, select nothing.
  const QList<Cas> cas{
      {"ctrl", "s2", "", {{"s4", Qt::ControlModifier}}, "2 4 ", {"s2", "s4"}},
      {"ctrl deux fois", "s1", "", {{"s3", Qt::ControlModifier}, {"s5", Qt::ControlModifier}}, "1 3 5 ", {"s1", "s3", "s5"}},
      {"ctrl sur un groupe", "s1", "", {{"CLIENT", Qt::ControlModifier}}, "", {}},
      {"majuscule", "s1", "", {{"s3", Qt::ShiftModifier}}, "1 2 3 ", {"s1", "s2", "s3"}},
      {"majuscule vers le haut", "s4", "", {{"s2", Qt::ShiftModifier}}, "2 3 4 ", {"s2", "s3", "s4"}},
      // The Ctrl-click also shows s5 on the card: the range runs from it.
      {"majuscule ajoute", "s1", "", {{"s5", Qt::ControlModifier}, {"s2", Qt::ShiftModifier}}, "1 5 2 3 4 5 ",
       {"s1", "s2", "s3", "s4", "s5"}},
      {"majuscule sur la societe affichee", "s3", "", {{"s3", Qt::ShiftModifier}}, "3 ", {"s3"}},
      {"carte hors de l'arbre", "s2", "999", {{"s4", Qt::ShiftModifier}}, "2 3 4 ", {"s2", "s3", "s4"}},
      {"ctrl et majuscule", "s1", "", {{"s3", Qt::ControlModifier | Qt::ShiftModifier}}, "", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The plain click does two jobs: it empties the selection left by the previous row and puts
    // the starting company on the card.
    Clic(c.depart);
    ASSERT_TRUE(ecran->SelectionMultiple().isEmpty());
    if (!c.numCarte.isEmpty()) ecran->DefinirNum(c.numCarte);
    for (const auto& [cle, touches] : c.clics) Clic(cle, Qt::LeftButton, touches);
    EXPECT_EQ(ecran->SelectionMultiple(), c.selection);
    // s6 and the group CLIENT are never expected grey; they catch a range that spills over into a
    // group node or the next category.
    for (const char* cle : {"s1", "s2", "s3", "s4", "s5", "s6", "CLIENT"}) {
      const QString k = QString::fromLatin1(cle);
      EXPECT_EQ(Fond(k), c.gris.contains(k) ? kGris : kBlanc) << cle;
    }
  }
  // A plain press, even outside any node, empties the selection.
  Clic(QStringLiteral("s1"));
  Clic(QStringLiteral("s2"), Qt::LeftButton, Qt::ControlModifier);
  // Both the text and the colour must be reset, or a node would stay grey with nothing selected.
  ClicDansLeVide();
  EXPECT_EQ(ecran->SelectionMultiple(), QString());
  EXPECT_EQ(Fond(QStringLiteral("s2")), kBlanc);
  // A right press keeps it; the card showed s2 before.
  Clic(QStringLiteral("s3"), Qt::LeftButton, Qt::ControlModifier);
  Clic(QStringLiteral("s4"), Qt::RightButton);
  // The press in the empty area cleared the selection but not the card, so the Ctrl-click on s3
  // starts again from 2. s4, right-clicked, is not added.
  EXPECT_EQ(ecran->SelectionMultiple(), QStringLiteral("2 3 "));
}

TEST_F(SelectionArbreTest, LesNoeudsQuiNeSontPasDesSocietesNeSontJamaisSelectionnes) {
  Societes(201, QStringLiteral("PRO"), QStringLiteral("Prospect"));
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Construire();
  Clic(QStringLiteral("s%1").arg(acme));
  // The click opens the heavy group; nothing is selected.
  Clic(QStringLiteral("sPROSPECT"), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(ecran->SelectionMultiple(), QString());
  EXPECT_EQ(ecran->GroupeOuvert(), QStringLiteral("PROSPECT"));

  // A search without match: its nodes are no companies either.
  ecran->Recherche()->setText(QStringLiteral("Zorglub"));
  ecran->InitListe();
  ASSERT_TRUE(Noeud(QStringLiteral("zero")));
  // With a company on the card, a Ctrl-click would add that company too. Emptying the number means
  // that anything selected could only come from the nodes clicked.
  ecran->DefinirNum(QString());
  for (const char* cle : {"zero", "Local"}) Clic(QString::fromLatin1(cle), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(ecran->SelectionMultiple(), QString());
  // The launcher runs the register search on the box's text (recorded here:
  // the register's own tests are the import's).
  QStringList recherches;
  Importations::Definir({.rechercheInternet = [&recherches](const QString& texte, Importations::FinRecherche) {
    recherches << texte;
  }});
  // The modifier does not stop the launcher: it runs once with the text still in the box, and
  // selects nothing.
  Clic(QStringLiteral("rech"), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(ecran->SelectionMultiple(), QString());
  EXPECT_EQ(recherches, QStringList{QStringLiteral("Zorglub")});
}

TEST_F(SelectionArbreTest, LeRemplacantDUnGroupeLourdOuvreLeGroupe) {
  Societes(250, QStringLiteral("CLI"), QStringLiteral("Client"));
  Construire();
  // A heavy group is built with one child instead of 250; that child's key is "s" followed by the
  // group's key.
  ASSERT_EQ(Noeud(QStringLiteral("CLIENT"))->childCount(), 1);
  Noeud(QStringLiteral("CLIENT"))->setExpanded(true);
  Clic(QStringLiteral("sCLIENT"));
  EXPECT_EQ(ecran->GroupeOuvert(), QStringLiteral("CLIENT"));
  EXPECT_EQ(Noeud(QStringLiteral("CLIENT"))->childCount(), 250);
  EXPECT_TRUE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  EXPECT_EQ(ecran->Num(), QString());
}

TEST_F(SelectionArbreTest, DansLeRegroupementParContactUnClicMontreLaSocieteDuContact) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 dupont = Contact(acme, QStringLiteral("DUPONT"), QStringLiteral("Jean"));
  const qint64 beta = Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  const qint64 martin = Contact(beta, QStringLiteral("MARTIN"));
  Construire(QStringLiteral("Nom"));
  // In this grouping a node's key is the company's number, a space, then the contact's number.
  const QString cleDupont = QStringLiteral("s%1 %2").arg(acme).arg(dupont);
  // BETA is shown first, so that the Ctrl-click has to change the card for the check on ACME to
  // pass.
  Clic(QStringLiteral("s%1 %2").arg(beta).arg(martin));
  Clic(cleDupont, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(ecran->Num(), QString::number(acme));
  EXPECT_EQ(ecran->SelectionMultiple(), QString());
  // The contact's node keeps a background of -1: a Ctrl-click here acts as a plain one and does
  // not paint the node grey.
  EXPECT_EQ(Fond(cleDupont), -1);
}

TEST_F(SelectionArbreTest, UnClicSurUnGroupeLePlieOuLeDeplie) {
  Clients();
  // The group starts unfolded, so the first click folds it and the second unfolds it again.
  ASSERT_TRUE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  Clic(QStringLiteral("CLIENT"));
  EXPECT_FALSE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
  Clic(QStringLiteral("CLIENT"));
  EXPECT_TRUE(Noeud(QStringLiteral("CLIENT"))->isExpanded());
}

TEST_F(SelectionArbreTest, CeQueFermentUnClicGaucheEtUnClicDroit) {
  Clients();
  struct Cas {
    Qt::MouseButton bouton;
    bool financeOuverte;
    bool carteModifiee;
  };
  // Both buttons close the home, contact and SMS windows. The left one also closes the finance
  // window and lowers the modified flag; the right one leaves both as they were.
  for (const Cas& c : {Cas{Qt::LeftButton, false, false}, Cas{Qt::RightButton, true, true}}) {
    SCOPED_TRACE(int(c.bouton));
    // Brought up again for each button, since the click of the previous turn closed them.
    for (const char* nom : {"FormAccueil", "FormDetailFinance", "FormContact", "FormEnvoiSMS"})
      Fenetres::AuPremierPlan(QString::fromLatin1(nom));
    ecran->DefinirCarteModifiee(true);
    Clic(QStringLiteral("s2"), c.bouton);
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormAccueil")));
    EXPECT_EQ(Fenetres::EstChargee(QStringLiteral("FormDetailFinance")), c.financeOuverte);
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormContact")));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiSMS")));
    // A left press saves the edited card before the user leaves it.
    EXPECT_EQ(ecran->CarteModifiee(), c.carteModifiee);
  }
}
