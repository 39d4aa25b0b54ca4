/*
 * Drives the word-processing frame as a user would, with clicks and keys, and reads the result
 * back from the document, the buttons and the status bar. The first tests build their own frame
 * and check the toolbar, the menus and the button that deletes a field. The later ones share a
 * fixture that shows an active window, which focus and keyboard input need. Positions are
 * character offsets in the text, a paragraph end counting for one, so changing a sample text means
 * working out the offsets again.
 */
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "platform/traitementtexte/BarreBoutonsTx.h"
#include "platform/traitementtexte/RegleTx.h"
#include "templates/BarreEtatTx.h"
#include "templates/CadreTraitementTexte.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextList>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class CadreTx : public EnvironnementTest {};

TEST_F(CadreTx, BarreEtMenus) {
  CadreTraitementTexte cadre;
  QStringList cles, bulles;
  // Separators are counted apart, as they have no key to compare. The 16 keys that remain are in
  // display order, which the indexes below rely on: 4 is PrintPreview and 13 is HeaderFooter.
  int separateurs = 0;
  for (QAction* action : cadre.TbTX()->actions()) {
    if (action->isSeparator()) {
      ++separateurs;
      continue;
    }
    cles << action->objectName();
    bulles << action->toolTip();
  }
  EXPECT_EQ(separateurs, 4);
  EXPECT_EQ(cles.join(QLatin1Char(',')), QStringLiteral("New,Open,Save,Print,PrintPreview,Cut,Copy,Paste,Delete,Undo,Redo,"
                                                        "Find,MarginsPaper,HeaderFooter,Columns,PageBorders"));
  EXPECT_EQ(bulles[4], QStringLiteral("Aperçu avant impression"));
  EXPECT_EQ(bulles[13], QStringLiteral("Entêtes et pieds de pages"));

  QStringList menus;
  // The callback receives the caption shown to the user, accents and spaces included, not the
  // object name: the fifth menu sends "Mise en Forme" but is called "Mef".
  cadre.ShowMenu = [&menus](const QString& legende) { menus << legende; };
  for (QAction* action : cadre.TBMenuTx()->actions()) action->trigger();
  EXPECT_EQ(menus, (QStringList{QStringLiteral("Fichier"), QStringLiteral("Edition"), QStringLiteral("Affichage"),
                                QStringLiteral("Insertion"), QStringLiteral("Mise en Forme"), QStringLiteral("Tableau")}));
  EXPECT_EQ(cadre.TBMenuTx()->actions()[4]->objectName(), QStringLiteral("Mef"));

  // Starts at -1, which is no tab, so a callback that is not called cannot pass for tab 0. The
  // Columns button must ask for the page setup on tab 2.
  int onglet = -1;
  cadre.MiseEnPage = [&onglet](int o) { onglet = o; };
  cadre.Bouton(QStringLiteral("Columns"))->trigger();
  EXPECT_EQ(onglet, 2);
  // A new frame has nothing selected and nothing to undo, so these two start disabled, while Find
  // does not depend on either.
  EXPECT_FALSE(cadre.Bouton(QStringLiteral("Cut"))->isEnabled());
  EXPECT_FALSE(cadre.Bouton(QStringLiteral("Undo"))->isEnabled());
  EXPECT_TRUE(cadre.Bouton(QStringLiteral("Find"))->isEnabled());
}

TEST_F(CadreTx, LeBoutonSupprimeLeChampClique) {
  CadreTraitementTexte cadre;
  cadre.resize(700, 400);
  cadre.show();
  cadre.activateWindow();
  // Focus is only given inside an active window, so without this wait the focus check below could
  // fail for reasons foreign to the frame.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&cadre));
  DocumentTx& tx = cadre.Document();
  tx.SetText(QStringLiteral("Bonjour "));
  // "Bonjour " has 8 characters, so the caret is at the end and the field "[nom]" takes positions
  // 8 to 13.
  tx.SetSelStart(8);
  cadre.Operations().TxInsererVariable(QStringLiteral("nom"));
  EXPECT_TRUE(cadre.MyTX().hasFocus()) << "the insertion gives the text the focus";
  QTextCursor dans(cadre.MyTX().document());
  // Position 11 falls inside the field, before the "m". cursorRect answers in the viewport's
  // coordinates, hence the click on the viewport and not on the editor.
  dans.setPosition(11);
  QTest::mouseClick(cadre.MyTX().viewport(), Qt::LeftButton, {}, cadre.MyTX().cursorRect(dans).center());
  ASSERT_TRUE(cadre.DeleteFieldBtn()->isVisible());
  // One click inside the field selects it whole, brackets included, which is what the delete
  // button then removes.
  EXPECT_EQ(tx.SelText(), QStringLiteral("[nom]"));
  QTest::mouseClick(cadre.DeleteFieldBtn(), Qt::LeftButton);
  EXPECT_FALSE(cadre.DeleteFieldBtn()->isVisible());
  // The text had one space at its end before the insertion and has two now: only the field itself
  // goes.
  EXPECT_EQ(tx.Text(), QStringLiteral("Bonjour  "));
}

}  // namespace

namespace {

class CadreTxAffiche : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    cadre = std::make_unique<CadreTraitementTexte>();
    cadre->resize(1000, 600);
    cadre->show();
    cadre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
  }
  void TearDown() override {
    // The frame is destroyed before the environment it was created in.
    cadre.reset();
    EnvironnementTest::TearDown();
  }
  DocumentTx& Tx() { return cadre->Document(); }
  EditeurTx& Texte() { return cadre->MyTX(); }
  QToolButton* Bouton(const char* nom) { return cadre->MyTXButtonBar()->Bouton(QString::fromLatin1(nom)); }
  // The status bar once its pause is over.
  QString Etat() {
    // The status bar updates after a short delay, so reading it at once would give the previous
    // position. qWait keeps the event loop running, which the delay needs to expire.
    QTest::qWait(250);
    return cadre->StatusBar()->TextePage() + u'|' + cadre->StatusBar()->TexteLigne() + u'|' +
           cadre->StatusBar()->TexteColonne();
  }
  std::unique_ptr<CadreTraitementTexte> cadre;
};

// The bars stand where the designed surface has them: buttons, ruler, text,
// status, top to bottom.
TEST_F(CadreTxAffiche, LaSurfaceEmpileBarresRegleTexteEtEtat) {
  const QWidget* dans[] = {cadre->TBMenuTx(), cadre->TbTX(), cadre->MyTXButtonBar(), cadre->Hrule(), &Texte(),
                           cadre->StatusBar()};
  for (size_t k = 0; k < std::size(dans); ++k) {
    EXPECT_TRUE(dans[k]->isVisible()) << k;
    // Qt's bottom() is top + height - 1, so bars that touch pass the test and only an overlap of
    // more than one pixel row fails.
    if (k > 0) EXPECT_GE(dans[k]->geometry().top(), dans[k - 1]->geometry().bottom()) << k;
  }
  // The text is laid out at the page's width (A4 less 15 mm margins).
  EXPECT_EQ(Texte().lineWrapMode(), QTextEdit::FixedPixelWidth);
  // 850.5 twips are 15 mm: 11906 - 1701 = 10205 twips, and at 15 twips per pixel about 680 pixels.
  // The document's own margin is added on both sides because the wrap width includes it.
  EXPECT_NEAR(Texte().lineWrapColumnOrWidth(), (11906 - 2 * 850.5) / 15 + 2 * Texte().document()->documentMargin(), 1);
}

// Bold, centring, a bigger size and a list, each a click, on what is selected.
TEST_F(CadreTxAffiche, LesBoutonsMettentEnFormeLaSelection) {
  Tx().SetText(QStringLiteral("Madame Müller,\nvoici l'offre « été »"));
  Tx().SetSelStart(0);
  // Selects "Madame", offsets 0 to 6. The probe at 3 is inside it and the one at 10 falls in
  // "Müller", which must stay unbolded; the centring, a paragraph property, applies to the whole
  // first line.
  Tx().SetSelLength(6);
  QTest::mouseClick(Bouton("Gras"), Qt::LeftButton);
  QTest::mouseClick(Bouton("Centrer"), Qt::LeftButton);
  QTextCursor mot(Texte().document());
  mot.setPosition(3);
  EXPECT_EQ(mot.charFormat().fontWeight(), QFont::Bold);
  mot.setPosition(10);
  EXPECT_NE(mot.charFormat().fontWeight(), QFont::Bold) << "only the selection";
  EXPECT_EQ(Texte().document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(Texte().hasFocus()) << "the focus goes back to the text";

  // The second paragraph starts at 15, so 18 to 23 lies wholly in it and the probe at 20 reads a
  // character of the selection.
  Tx().SetSelStart(18);
  Tx().SetSelLength(5);
  QComboBox* taille = cadre->MyTXButtonBar()->Taille();
  // Selecting the old size makes the typed digits replace it, and Return applies it. The text's
  // selection has to survive the focus moving to this box.
  taille->lineEdit()->selectAll();
  QTest::keyClicks(taille->lineEdit(), QStringLiteral("18"));
  QTest::keyClick(taille->lineEdit(), Qt::Key_Return);
  QTextCursor offre(Texte().document());
  offre.setPosition(20);
  EXPECT_EQ(offre.charFormat().fontPointSize(), 18);
  QTest::mouseClick(Bouton("Puces"), Qt::LeftButton);
  EXPECT_NE(Texte().document()->lastBlock().textList(), nullptr);
  QTest::mouseClick(Bouton("Puces"), Qt::LeftButton);
  EXPECT_EQ(Texte().document()->lastBlock().textList(), nullptr) << "a second click ends the list";
  QTest::mouseClick(Bouton("PlusRetrait"), Qt::LeftButton);
  // Margins are kept in pixels, so 15 converts them to twips; one click must add exactly one step,
  // counted from zero since the list has just been removed.
  EXPECT_NEAR(Texte().document()->lastBlock().blockFormat().leftMargin() * 15, BarreBoutonsTx::PasRetraitTwips, 1e-6);

  // The buttons follow the caret.
  Tx().SetSelStart(2);
  EXPECT_TRUE(Bouton("Gras")->isChecked());
  EXPECT_TRUE(Bouton("Centrer")->isChecked());
  Tx().SetSelStart(20);
  EXPECT_FALSE(Bouton("Gras")->isChecked());
  EXPECT_TRUE(Bouton("AGauche")->isChecked());
}

// Page, line on the page and column of the caret, as printed.
TEST_F(CadreTxAffiche, LaBarreDEtatSuitLeCurseurDePageEnPage) {
  QStringList lignes;
  for (int k = 1; k <= 150; ++k) lignes << QStringLiteral("Ligne %1 d'été").arg(k);
  Tx().SetText(lignes.join(u'\n'));
  Tx().SetSelStart(0);
  EXPECT_EQ(Etat(), QStringLiteral("Page 1 / 3|Ligne 1|Colonne 1"));
  QTest::keyClick(&Texte(), Qt::Key_Down);
  QTest::keyClick(&Texte(), Qt::Key_Right);
  QTest::keyClick(&Texte(), Qt::Key_Right);
  EXPECT_EQ(Etat(), QStringLiteral("Page 1 / 3|Ligne 2|Colonne 3"));
  QTest::keyClick(&Texte(), Qt::Key_End, Qt::ControlModifier);
  const QString fin = Etat();
  EXPECT_TRUE(fin.startsWith(QStringLiteral("Page 3 / 3|Ligne "))) << fin.toStdString();
  // The last line, "Ligne 150 d'été", has 15 characters, so the caret after it is in column 16.
  // Its line number on page 3 is left open, as it depends on the font's height.
  EXPECT_TRUE(fin.endsWith(QStringLiteral("|Colonne 16"))) << fin.toStdString();
  // Typing a page break adds a page.
  Tx().SetSelStart(0);
  Tx().SetSelText(QString(QChar(12)));
  EXPECT_TRUE(Etat().startsWith(QStringLiteral("Page 2 / 4|Ligne 1|"))) << Etat().toStdString();
}

}  // namespace
