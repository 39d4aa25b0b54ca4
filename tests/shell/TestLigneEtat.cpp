// The status line of the bottom bar: a notice lights it up, the timer fades
// it back to white in six steps.

#include "EnvironnementTest.h"
#include "core/Principale.h"
#include "shell/FormBasDePage.h"

#include <gtest/gtest.h>

namespace {

// Follows the background colour of the status line: a notice sets the highlight, and each timer
// tick moves it one step towards white. The tests call the timer handler directly, so no real time
// passes and each step can be read on its own.
class LigneEtatTest : public EnvironnementTest {
 protected:
  void Tics(int n) {
    for (int i = 0; i < n; ++i) bas.Timer1_Timer();
  }
  FormBasDePage bas;
};

const QColor kSurbrillance(255, 153, 17);
const QColor kInitial(255, 224, 192);

TEST_F(LigneEtatTest, UneNoticeSAllumePuisSEstompeEnSixTics) {
  EXPECT_EQ(bas.FondInfoSysteme(), kInitial);
  bas.AfficherInfo(QStringLiteral("Chargement des données"));
  EXPECT_EQ(bas.InfoSysteme(), QStringLiteral("Chargement des données"));
  EXPECT_EQ(bas.FondInfoSysteme(), kSurbrillance);
  // One colour per tick. The first step changes only the blue, from 17 to 51, and the sixth
  // reaches white.
  const QColor fondu[] = {{255, 153, 51}, {255, 170, 85}, {255, 187, 153}, {255, 221, 187}, {255, 238, 221}, {255, 255, 255}};
  for (const QColor& attendue : fondu) {
    Tics(1);
    EXPECT_EQ(bas.FondInfoSysteme(), attendue);
  }
  // Further ticks must leave the line white rather than start the fade again.
  Tics(3);
  EXPECT_EQ(bas.FondInfoSysteme(), QColor(Qt::white));
}

TEST_F(LigneEtatTest, UneSecondeNoticeRallumeLaLigne) {
  bas.AfficherInfo(QStringLiteral("Une"));
  Tics(3);
  // Arrives halfway through the fade, and the six full steps that follow show that the count
  // restarts.
  bas.AfficherInfo(QStringLiteral("Deux"));
  EXPECT_EQ(bas.FondInfoSysteme(), kSurbrillance);
  Tics(6);
  EXPECT_EQ(bas.FondInfoSysteme(), QColor(Qt::white));
}

TEST_F(LigneEtatTest, AvantLaPremiereNoticeLeFonduNeChangeRien) {
  // More ticks than a whole fade, so a step taken without a notice would show.
  Tics(8);
  EXPECT_EQ(bas.FondInfoSysteme(), kInitial);
}

TEST_F(LigneEtatTest, UneEcritureDirecteSAllumeAussi) {
  bas.setProperty("InfoSysteme", QStringLiteral("Mode optimisé (Auto)"));
  EXPECT_EQ(bas.InfoSysteme(), QStringLiteral("Mode optimisé (Auto)"));
  EXPECT_EQ(bas.FondInfoSysteme(), kSurbrillance);
}

TEST_F(LigneEtatTest, LInstanceAutoNeTouchePasALaLigne) {
  Principale::LigneDeCommande = QStringLiteral("Auto");
  bas.AfficherInfo(QStringLiteral("Exécution des processus"));
  EXPECT_EQ(bas.InfoSysteme(), QString());
  EXPECT_EQ(bas.FondInfoSysteme(), kInitial);
}

}  // namespace
