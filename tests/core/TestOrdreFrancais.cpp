// The French order of listed names, on a real connection.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/OrdreFrancais.h"

#include <QStringList>
#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

class OrdreFrancaisTest : public EnvironnementTest {};

TEST_F(OrdreFrancaisTest, LesAccentsEtLaCasseNeDeplacentPasUnNom) {
  auto base = Base::Ouvrir(Dossier(QStringLiteral("base")) + QStringLiteral("/essai.dat"), ModeOuverture::Creation);
  ASSERT_TRUE(base);
  // The column itself sorts with NOCASE; the COLLATE in the ORDER BY below takes precedence over
  // it.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE Noms (Nom TEXT COLLATE NOCASE)")));
  // "ecole" precedes "École" because their letters are equal and byte 65 comes before C3. "Œuvre"
  // counts as "oeuvre", so it comes before the longer "Oeuvres".
  const QStringList attendu{"3 Suisses", "Eau", "ecole", "École", "Écoles", "Étude", "Œuvre", "Oeuvres", "Zèbre", "Ωmega"};
  QStringList desordre = attendu;
  // Inserted in reverse, so that a query that ignored the order could not give the expected list
  // by chance.
  std::reverse(desordre.begin(), desordre.end());
  for (const QString& nom : desordre) ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Noms VALUES (?)"), {nom}));
  QStringList lus;
  for (Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT Nom FROM Noms ORDER BY Nom COLLATE FRANCAIS"));
       !e.EstFin(); e.Suivant())
    lus << e.Texte(QStringLiteral("Nom"));
  EXPECT_EQ(lus, attendu);
}

// Two names compared directly: letters first, then their bytes, whatever
// the names begin with alike (plain letters, an accent, a blank).
TEST(OrdreFrancais, DeuxNomsSeComparentParLeursLettresPuisLeursOctets) {
  // signe is the sign expected of Comparer(a, b). For "Œuvre" and "Oeuvre" the letters are equal,
  // then C5 against 4F gives 1.
  const struct {
    const char* a;
    const char* b;
    int signe;
  } cas[] = {
      {"Prospect chaud", "Prospect chaud", 0},
      {"Prospect chaud", "Prospect froid", -1},
      {"Menuiserie École", "Menuiserie ecole", 1},   // same letters: "É" (C3 89) after "e"
      {"Menuiserie Ecole", "Menuiserie école", -1},
      {"Menuiserie éa", "Menuiserie eb", -1},       // the accent weighs nothing before the letters
      {"ab", "aB", 1},
      {"aB", "ab", -1},
      {"abc", "abcd", -1},
      {"abc ", "abc", 1},
      {"Salon 1", "Salon 12", -1},
      {"Salon 2", "Salon 12", 1},
      {"Œuvre", "Oeuvre", 1},
      {"Oeuvre", "Œuvres", -1},
      {"Écoles", "Écoles", 0},
      {"Écoles", "École", 1},
      {"Eau", "École", -1},
      {"Zoé", "Zoe", 1},
      {"Zoe l'Artisan", "Zoé l'Artisan", -1},
      {"l'Hôte", "L'Hôte", 1},
      {"Dupont - ALBERT", "Dupont - albert", -1},
      {"Dupont\t", "Dupont - X", -1},
      {"", "", 0},
      {"", "a", -1},
      {"3 Suisses", "Eau", -1},
      {"Zèbre", "Ωmega", -1},
      {"Ωmega", "Ωmegb", -1},
  };
  // Reduces the result to its sign, since the size of the number is not part of what is checked.
  const auto signe = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    // Lengths are in bytes, not characters: "École" counts 6 in UTF-8.
    const int la = int(std::strlen(c.a)), lb = int(std::strlen(c.b));
    EXPECT_EQ(signe(OrdreFrancais::Comparer(c.a, la, c.b, lb)), c.signe);
    // Swapping the names must reverse the sign; a sort needs this to give a stable order.
    EXPECT_EQ(signe(OrdreFrancais::Comparer(c.b, lb, c.a, la)), -c.signe);
  }
}

}  // namespace
