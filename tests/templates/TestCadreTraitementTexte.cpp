#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

class CadreTx : public EnvironnementTest {};

TEST_F(CadreTx, BarreEtMenus) {
  CadreTraitementTexte cadre;
  QStringList cles, bulles;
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
  cadre.ShowMenu = [&menus](const QString& legende) { menus << legende; };
  for (QAction* action : cadre.TBMenuTx()->actions()) action->trigger();
  EXPECT_EQ(menus, (QStringList{QStringLiteral("Fichier"), QStringLiteral("Edition"), QStringLiteral("Affichage"),
                                QStringLiteral("Insertion"), QStringLiteral("Mise en Forme"), QStringLiteral("Tableau")}));
  EXPECT_EQ(cadre.TBMenuTx()->actions()[4]->objectName(), QStringLiteral("Mef"));

  int onglet = -1;
  cadre.MiseEnPage = [&onglet](int o) { onglet = o; };
  cadre.Bouton(QStringLiteral("Columns"))->trigger();
  EXPECT_EQ(onglet, 2);
  EXPECT_FALSE(cadre.Bouton(QStringLiteral("Cut"))->isEnabled());
  EXPECT_FALSE(cadre.Bouton(QStringLiteral("Undo"))->isEnabled());
  EXPECT_TRUE(cadre.Bouton(QStringLiteral("Find"))->isEnabled());
}

TEST_F(CadreTx, LeBoutonSupprimeLeChampClique) {
  CadreTraitementTexte cadre;
  cadre.resize(700, 400);
  cadre.show();
  cadre.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&cadre));
  DocumentTx& tx = cadre.Document();
  tx.SetText(QStringLiteral("Bonjour "));
  tx.SetSelStart(8);
  cadre.Operations().TxInsererVariable(QStringLiteral("nom"));
  EXPECT_TRUE(cadre.MyTX().hasFocus()) << "the insertion gives the text the focus";
  QTextCursor dans(cadre.MyTX().document());
  dans.setPosition(11);
  QTest::mouseClick(cadre.MyTX().viewport(), Qt::LeftButton, {}, cadre.MyTX().cursorRect(dans).center());
  ASSERT_TRUE(cadre.DeleteFieldBtn()->isVisible());
  EXPECT_EQ(tx.SelText(), QStringLiteral("[nom]"));
  QTest::mouseClick(cadre.DeleteFieldBtn(), Qt::LeftButton);
  EXPECT_FALSE(cadre.DeleteFieldBtn()->isVisible());
  EXPECT_EQ(tx.Text(), QStringLiteral("Bonjour  "));
}

}  // namespace
