// The financial-document editor as a window, offscreen.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "sales/FenetresVentes.h"
#include "sales/FormDetailFinance.h"
#include "sales/NomsVentes.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Opens the editor by name over a fresh database with two companies, then drives it through its
// boxes, lists, menus and buttons. Tests fill the boxes with Saisir, call CalculerTotaux where a
// tick of the screen is needed, and validate. They then check the boxes, the windows known to
// Fenetres and the rows in Finance. The fixture shares the connection and the editor pointer with
// every test, and both can go stale once a command closes the editor, which is why the looping
// test fetches them again on each pass.
class EditeurFinanceTest : public EnvironnementTest {
 protected:
  // The user, the fixed clock and the rows are in place before the editor is created, and the
  // sales windows are registered before one is requested by name. A failed ASSERT here makes gtest
  // skip the test body, so tests can use editeur without checking it.
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'ACME'), (8, 'Bêta')")));
    // Company 8 gets three contacts, b0 to b2, against a single one for company 7. A count of 3 in
    // the tests therefore proves that the contacts of the right company were read.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (8, 'B', ?)"),
                                 {QStringLiteral("b%1@beta.fr").arg(i)}));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (7, 'A', 'a@acme.fr')")));
    EnregistrerFenetresVentes();
    editeur = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom));
    ASSERT_TRUE(editeur);
  }

  // QLineEdit::setText emits textChanged but not textEdited, so a reaction tied to typing does not
  // run through this helper. A test that needs it emits textEdited itself.
  void Saisir(const QString& nom, const QString& texte) { editeur->Boite(nom)->setText(texte); }
  QString Texte(const QString& nom) { return editeur->Boite(nom)->text(); }

  std::shared_ptr<Base> base;
  // Borrowed from Fenetres and not deleted by the fixture. After the window is unloaded and its
  // deferred deletion has run, this pointer dangles until it is fetched again.
  FormDetailFinance* editeur = nullptr;
};

// A mouse press and release at the centre of a control, as the user clicks.
void Cliquer(QWidget* cible, const QPoint& ou) {
  const QPointF point(ou);
  // The point is in the target's own coordinates and is also mapped to the screen, as a real event
  // carries both. The press lists the left button as held, while the release lists none.
  QMouseEvent presse(QEvent::MouseButtonPress, point, cible->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent relache(QEvent::MouseButtonRelease, point, cible->mapToGlobal(point), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers synchronously, so the events may live on the stack, and whatever the click
  // sets off has run by the time the second call returns.
  QApplication::sendEvent(cible, &presse);
  QApplication::sendEvent(cible, &relache);
}

// The menu entries and the button that write the document and close the
// editor, chosen with the mouse: the editor, its menu and the entry outlive
// the click that unloads them, and the rows are written.
TEST_F(EditeurFinanceTest, LesCommandesQuiFermentLEditeurSurviventASonClic) {
  // Each row gives the command, the type of the document it starts from and the type expected on
  // the highest Num afterwards. Creating an invoice from a quote must add a Facture, while
  // cancelling or validating a quote leaves a Devis on top.
  const struct {
    const char* entree;  // nullptr: the Valider button
    const char* type;
    const char* attendu;  // the type of the last document written
  } cas[] = {{"MenuCreerFacture", "Devis", "Facture"},
             {"MenuCreerAvoir", "Facture", "Avoir"},
             {"MenuAnnulerElement", "Devis", "Devis"},
             {nullptr, "Devis", "Devis"}};
  int num = 0;
  for (const auto& c : cas) {
    num += 100;  // above the documents the previous command wrote
    base = OuvrirBase();  // the editor closes the shared connection after its work
    // Numero is filled for an invoice alone: the second pass stores 200 in both Num and Numero,
    // while the quotes get NULL through an empty QVariant.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (Num, NumSoc, TypeDocument, Article1, Montant1, Quantite1, TVA1, "
                                              "Numero) VALUES (?, 7, ?, 'Conseil « sur site »', 100, 1, 20, ?)"),
                               {num, QString::fromUtf8(c.type), qstrcmp(c.type, "Facture") == 0 ? QVariant(num) : QVariant()}))
        << base->DerniereErreur().description.toStdString();
    editeur = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom));
    // Writing the number into its box is what makes the editor load the row just inserted.
    BoitesEcrans::Ecrire(editeur, NomsVentes::FormDetailFinance::Num, QString::number(num));
    editeur->CalculerTotaux();
    // QPointer turns null when its object is destroyed, so these two show when the deletion takes
    // place, which the raw editeur pointer could not.
    QPointer<FormDetailFinance> ecran = editeur;
    QPointer<QWidget> cible;
    if (c.entree) {
      editeur->Image4_Click();
      QMenu* menu = editeur->MenuFacture();
      ASSERT_TRUE(menu->isVisible()) << c.entree;
      QAction* action = menu->findChild<QAction*>(QString::fromLatin1(c.entree));
      ASSERT_TRUE(action && action->isEnabled()) << c.entree;
      cible = menu;
      // actionGeometry answers in the menu's coordinates, as Cliquer expects. Going through the
      // menu's own mouse handling, instead of triggering the action, keeps the menu on the call
      // stack while the editor is being unloaded.
      Cliquer(menu, menu->actionGeometry(action).center());
    } else {
      cible = editeur->findChild<QPushButton*>(QStringLiteral("Valider"));
      Cliquer(cible, cible->rect().center());
    }
    const char* quoi = c.entree ? c.entree : "Valider";
    // The window must be gone from Fenetres as soon as the click returns, although the object
    // itself still exists at this point.
    EXPECT_FALSE(Fenetres::EstChargee(NomsVentes::FormDetailFinance::Nom)) << quoi;
    base = OuvrirBase();
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT TypeDocument FROM Finance ORDER BY Num DESC LIMIT 1")).valeur.toString(),
              QString::fromUtf8(c.attendu))
        << quoi;
    // Hidden at once, freed only once the click has been delivered.
    ASSERT_FALSE(ecran.isNull() || cible.isNull()) << quoi;
    EXPECT_TRUE(ecran->isHidden()) << quoi;
    // No event loop is running that would carry out the deferred deletions, so they are flushed
    // explicitly. Both pointers must be null afterwards, which also shows that the menu goes away
    // with the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ecran.isNull() && cible.isNull()) << quoi;
  }
  // Row 300 is the one from the third pass (3 × 100), the cancel command: the document itself is
  // marked as cancelled.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = 300")).valeur.toString(), QStringLiteral("Annulée"));
}

// A quantity of 2,5 at 100 gives 250,00 before tax and 300,00 with it, hence 20 % although no rate
// was typed. A second calculation over unchanged figures must leave the write counter as it was.
TEST_F(EditeurFinanceTest, UnTourSansChangementNEcritRien) {
  Saisir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
  Saisir(QStringLiteral("Quantite1"), QStringLiteral("2,5"));
  Saisir(QStringLiteral("Montant1"), QStringLiteral("100"));
  editeur->CalculerTotaux();
  EXPECT_EQ(Texte(QStringLiteral("PUHT1")), QStringLiteral("250,00"));
  EXPECT_EQ(Texte(QStringLiteral("TTC1")), QStringLiteral("300,00"));
  EXPECT_EQ(Texte(QStringLiteral("TotalTTC")), QStringLiteral("300,00"));
  const int ecritures = editeur->EcrituresEcran();
  EXPECT_GT(ecritures, 0);
  editeur->Boite(QStringLiteral("Objet"))->setFocus();
  editeur->Boite(QStringLiteral("Objet"))->setText(QStringLiteral("Mission"));
  // Rewriting the box with setText would send the cursor to the end, position 7 in "Mission".
  // Finding it still at 3 shows that the user's typing is not disturbed.
  editeur->Boite(QStringLiteral("Objet"))->setCursorPosition(3);
  editeur->CalculerTotaux();
  EXPECT_EQ(editeur->EcrituresEcran(), ecritures);
  EXPECT_EQ(editeur->Boite(QStringLiteral("Objet"))->cursorPosition(), 3);
}

TEST_F(EditeurFinanceTest, LeDocumentChargeDonneSesContactsEtSaReference) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Finance (Num, NumSoc, TypeDocument, Article1, Montant1, Quantite1, TVA1) VALUES (5, 8, 'Devis', 'x', 10, 1, 20)")));
  BoitesEcrans::Ecrire(editeur, NomsVentes::FormDetailFinance::Num, QStringLiteral("5"));
  EXPECT_EQ(Texte(QStringLiteral("Soc")), QStringLiteral("Bêta"));
  // The reference joins the company number and the document number: company 8 and document 5 give
  // "8-5".
  EXPECT_EQ(Texte(QStringLiteral("Ref")), QStringLiteral("8-5"));
  // The send menu and the list of contact numbers must agree, with one entry for each of the three
  // contacts of company 8.
  EXPECT_EQ(editeur->MenuEnvoyerPDF()->actions().size(), 3);
  EXPECT_EQ(editeur->NumerosContacts().size(), 3);
}

TEST_F(EditeurFinanceTest, ResteOuvertSurUnRefusEtSurUneBoiteDeMessage) {
  // Losing the activation to a message box or another window does not close it.
  QWidget autre;
  autre.show();
  autre.activateWindow();
  QApplication::processEvents();
  EXPECT_TRUE(Fenetres::FormChargee(NomsVentes::FormDetailFinance::Nom));
  Saisir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
  // With an article but no document type, validation stops with exactly one message and the editor
  // stays loaded, so the same window can be completed and validated below.
  editeur->Valider_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Le type de document est obligatoire")});
  EXPECT_TRUE(Fenetres::FormChargee(NomsVentes::FormDetailFinance::Nom));
  Saisir(QStringLiteral("TypeDocument"), QStringLiteral("Facture"));
  Saisir(QStringLiteral("Soc"), QStringLiteral("ACME"));
  editeur->CalculerTotaux();
  editeur->Valider_Click();
  EXPECT_FALSE(Fenetres::EstChargee(NomsVentes::FormDetailFinance::Nom));
  // The first invoice in an empty Finance table takes number 1.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Numero FROM Finance")).valeur.toInt(), 1);
}

TEST_F(EditeurFinanceTest, ChoixDansLesListes) {
  auto* types = editeur->findChild<QListWidget*>(QStringLiteral("ListeTypeDoc"));
  ASSERT_EQ(types->count(), 6);
  Saisir(QStringLiteral("Etat"), QStringLiteral("Réglé"));
  // The signal is emitted directly, so the list need not be visible. Picking the invoice type
  // clears the "Réglé" state left in the box and fills in the payment terms.
  Q_EMIT types->itemClicked(types->item(3));
  EXPECT_EQ(Texte(QStringLiteral("TypeDocument")), QStringLiteral("Facture"));
  EXPECT_EQ(Texte(QStringLiteral("Etat")), QString());
  EXPECT_EQ(Texte(QStringLiteral("Conditions")), QStringLiteral("A réception"));
  editeur->Boite(QStringLiteral("Soc"))->setText(QStringLiteral("Bê"));
  // setText alone does not emit textEdited, so the signal is sent by hand to make the company list
  // filter itself. "Bê" matches Bêta and not ACME, which leaves one item.
  Q_EMIT editeur->Boite(QStringLiteral("Soc"))->textEdited(QStringLiteral("Bê"));
  auto* societes = editeur->findChild<QListWidget*>(QStringLiteral("ListeSoc"));
  ASSERT_EQ(societes->count(), 1);
  // Choosing the company sets its number and also rebuilds the send menu with its three contacts.
  Q_EMIT societes->itemClicked(societes->item(0));
  EXPECT_EQ(Texte(QStringLiteral("NumSoc")), QStringLiteral("8"));
  EXPECT_EQ(editeur->MenuEnvoyerPDF()->actions().size(), 3);
}

}  // namespace

namespace {

TEST_F(EditeurFinanceTest, RafraichitLaListeQuandElleEstDevant) {
  // The current screen is set and the list window loaded before validation. The tree is then
  // checked without the test reloading it, so the saved document can only appear there through the
  // editor's own refresh.
  Principale::DefinirEcranEnCours(QStringLiteral("6"));
  QWidget* liste = Fenetres::Charger(NomsVentes::FormFinance::Nom);
  Saisir(QStringLiteral("TypeDocument"), QStringLiteral("Devis"));
  Saisir(QStringLiteral("Soc"), QStringLiteral("ACME"));
  Saisir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
  Saisir(QStringLiteral("DateCreation"), QStringLiteral("19/12/2026"));
  editeur->Valider_Click();
  const qint64 num = base->Valeur(QStringLiteral("SELECT Num FROM Finance")).valeur.toLongLong();
  auto* arbre = liste->findChild<QTreeWidget*>(QStringLiteral("ListeFin"));
  ASSERT_EQ(arbre->topLevelItemCount(), 1);
  EXPECT_EQ(arbre->topLevelItem(0)->text(0), QStringLiteral("DEVIS"));
  ASSERT_EQ(arbre->topLevelItem(0)->childCount(), 1);
  // A document's node carries "s" followed by its Num as its key, so document 1 would be "s1".
  // Top-level nodes group the documents by type.
  EXPECT_EQ(arbre->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("s%1").arg(num));
}

// Choosing the type and the following tick act in two steps: the choice empties the old state,
// then CalculerTotaux puts the default one in the empty box.
TEST_F(EditeurFinanceTest, FactureChoisieSurUnDocumentRegle) {
  auto* types = editeur->findChild<QListWidget*>(QStringLiteral("ListeTypeDoc"));
  Saisir(QStringLiteral("Article1"), QStringLiteral("Conseil"));
  Saisir(QStringLiteral("Etat"), QStringLiteral("Réglé"));
  Q_EMIT types->itemClicked(types->item(3));
  EXPECT_EQ(Texte(QStringLiteral("Etat")), QString());
  // The next tick writes the invoice's default state.
  editeur->CalculerTotaux();
  EXPECT_EQ(Texte(QStringLiteral("Etat")), QStringLiteral("Non réglé"));
  // After a move to the first type of the list, the terms must still read "A réception".
  Q_EMIT types->itemClicked(types->item(0));
  EXPECT_EQ(Texte(QStringLiteral("Conditions")), QStringLiteral("A réception"));
}

// The article and payment-mode lists go when the user moves on to another
// box; the send button shows the hand.
TEST_F(EditeurFinanceTest, LesListesSeCachentQuandLeFocusLesQuitte) {
  editeur->show();
  editeur->activateWindow();
  // A widget has keyboard focus only inside the active window, so the focus checks below would
  // fail if the test went on before activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(editeur));
  EXPECT_EQ(editeur->findChild<QWidget*>(QStringLiteral("ImgSendByMail"))->cursor().shape(), Qt::PointingHandCursor);
  const struct {
    const char* bouton;
    const char* liste;
  } cas[] = {{"BoutonListe", "ListeArticles"}, {"Image3", "ListeModes"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.liste);
    auto* bouton = editeur->findChild<QWidget*>(QString::fromLatin1(c.bouton));
    auto* liste = editeur->findChild<QListWidget*>(QString::fromLatin1(c.liste));
    ASSERT_TRUE(bouton && liste);
    QTest::mouseClick(bouton, Qt::LeftButton);
    ASSERT_TRUE(liste->isVisible());
    // The user clicks in the list's blank, then in the object box.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(2, liste->viewport()->height() - 2));
    // The list must really hold the focus first. Otherwise its disappearance after the next click
    // would not prove that losing the focus hides it.
    ASSERT_TRUE(liste->hasFocus());
    QLineEdit* objet = editeur->Boite(QStringLiteral("Objet"));
    QTest::mouseClick(objet, Qt::LeftButton);
    EXPECT_TRUE(objet->hasFocus());
    EXPECT_FALSE(liste->isVisible());
  }
}

// At its opening the editor stands in the middle of the main window.
TEST_F(EditeurFinanceTest, LEditeurSOuvreAuCentreDeLaFenetrePrincipale) {
  // SetUp has already opened an editor with no main window around, so it is unloaded here to have
  // the next one placed afresh.
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  struct Principale : QWidget, Fenetres::CadreEcrans {
    bool Heberge(const QString&) const override { return false; }
    QWidget* Accueillir(const QString&, QWidget* ecran) override { return ecran; }
    void Avancer(QWidget*) override {}
  } principale;
  principale.setGeometry(60, 40, 1500, 950);
  Fenetres::DefinirCadre(&principale);
  auto* ouvert = Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom);
  ASSERT_TRUE(ouvert);
  // The rectangle spans 60 to 1559 across and 40 to 989 down, so QRect::center gives (809, 514)
  // after integer division. The vertical check allows one pixel for such rounding.
  EXPECT_EQ(ouvert->frameGeometry().center().x(), QRect(60, 40, 1500, 950).center().x());
  EXPECT_NEAR(ouvert->frameGeometry().center().y(), QRect(60, 40, 1500, 950).center().y(), 1);
  // The editor is unloaded and the frame reset before the local window goes out of scope,
  // otherwise Fenetres would keep a pointer to a destroyed object.
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  Fenetres::DefinirCadre(nullptr);
}

}  // namespace
