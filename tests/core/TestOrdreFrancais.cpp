// The French order of listed names, on a real connection.

#include "EnvironnementTest.h"
#include "core/Base.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class OrdreFrancaisTest : public EnvironnementTest {};

TEST_F(OrdreFrancaisTest, LesAccentsEtLaCasseNeDeplacentPasUnNom) {
  auto base = Base::Ouvrir(Dossier(QStringLiteral("base")) + QStringLiteral("/essai.dat"), ModeOuverture::Creation);
  ASSERT_TRUE(base);
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE Noms (Nom TEXT COLLATE NOCASE)")));
  const QStringList attendu{"3 Suisses", "Eau", "ecole", "École", "Écoles", "Étude", "Œuvre", "Oeuvres", "Zèbre", "Ωmega"};
  QStringList desordre = attendu;
  std::reverse(desordre.begin(), desordre.end());
  for (const QString& nom : desordre) ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Noms VALUES (?)"), {nom}));
  QStringList lus;
  for (Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT Nom FROM Noms ORDER BY Nom COLLATE FRANCAIS"));
       !e.EstFin(); e.Suivant())
    lus << e.Texte(QStringLiteral("Nom"));
  EXPECT_EQ(lus, attendu);
}

}  // namespace
