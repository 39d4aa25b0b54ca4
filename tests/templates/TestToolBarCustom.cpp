// The background of the menu bar: one widget painted, never its class.

#include "EnvironnementTest.h"
#include "templates/ToolBarCustom.h"

#include <QToolBar>
#include <QWidget>

namespace {

class ToolBarCustomTest : public EnvironnementTest {};

TEST_F(ToolBarCustomTest, SelonLeGenre) {
  // Kind 1 colours the bar itself and kind 2 its child tool bar. Kinds 0 and 3 colour neither.
  const struct {
    int genre;
    bool barre, enfant;
  } cas[] = {{1, true, false}, {2, false, true}, {0, false, false}, {3, false, false}};
  for (const auto& c : cas) {
    QWidget cadre;
    auto* barre = new QToolBar(&cadre);
    auto* enfant = new QToolBar(barre);
    // A separate tool bar with no parent: a style set for the whole class would reach it, one set
    // on a widget does not.
    QToolBar autre;
    ToolBarCustom::PeindreFondToolbar(barre, Qt::white, c.genre);
    EXPECT_EQ(barre->styleSheet().contains(QStringLiteral("#ffffff")), c.barre) << c.genre;
    EXPECT_EQ(enfant->styleSheet().contains(QStringLiteral("#ffffff")), c.enfant) << c.genre;
    EXPECT_TRUE(autre.styleSheet().isEmpty()) << "another tool bar keeps its look";
    EXPECT_TRUE(cadre.styleSheet().isEmpty());
  }
  // There is nothing to compare here: the test passes if the call returns on a null bar.
  ToolBarCustom::PeindreFondToolbar(nullptr, Qt::white, 1);
}

}  // namespace
