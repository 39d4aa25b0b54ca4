/*
 * Checks how asking a question rearranges the windows on screen and what comes back when nobody
 * can answer. Each test registers plain widgets under the window names, calls AfficherMessage,
 * then reads the windows' state and the questions recorded by reponses.
 */
#include "EnvironnementTest.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"

#include <QWidget>

namespace {

class MessageBoxTest : public EnvironnementTest {};

TEST_F(MessageBoxTest, AvantDeDemanderLaBoiteMontreLaFenetrePrincipaleCacheLAccueilEtRetireLeFond) {
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] { return new QWidget; });
  Fenetres::Enregistrer(QStringLiteral("Accueil"), [] { return new QWidget; });
  Fenetres::Enregistrer(QStringLiteral("FormVide"), [] { return new QWidget; });
  Fenetres::AuPremierPlan(QStringLiteral("Accueil"));
  Fenetres::AuPremierPlan(QStringLiteral("FormVide"));

  // The answer has to be queued before the call, since AfficherMessage returns it at once.
  reponses->Prevoir(Reponse::Oui);
  EXPECT_EQ(AfficherMessage(QStringLiteral("Continuer ?"), 4), Reponse::Oui);

  EXPECT_TRUE(Fenetres::FormChargee(QStringLiteral("Principale")));
  // The two checks together tell hidden from unloaded: Accueil is still loaded but no longer
  // visible, while FormVide is gone altogether.
  EXPECT_TRUE(Fenetres::EstChargee(QStringLiteral("Accueil")));
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("Accueil")));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormVide")));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().at(0).style, 4);
}

TEST_F(MessageBoxTest, UneFenetrePrincipaleChargeeMaisCacheeLeReste) {
  Fenetres::Enregistrer(QStringLiteral("Principale"), [] { return new QWidget; });
  // Charger loads without showing, so a main window already loaded stays hidden through the
  // message.
  Fenetres::Charger(QStringLiteral("Principale"));
  AfficherMessage(QStringLiteral("Information"), 0);
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("Principale")));
}

TEST_F(MessageBoxTest, SansRepondeurLaReponseEstZero) {
  DefinirRepondeur(nullptr);
  EXPECT_EQ(AfficherMessage(QStringLiteral("Personne ne répond"), 1), Reponse::Aucune);
}

}  // namespace
