// The target fields offered for mapping, read from a real database.

#include "BaseTest.h"
#include "core/Principale.h"
#include "import/ListeChamps.h"

#include <gtest/gtest.h>

namespace {
// Adds nothing to BaseTest: the tests reach the database through its base member, and the derived
// type gives them a suite of their own.
class ListeChampsTest : public BaseTest {};
}  // namespace

TEST_F(ListeChampsTest, LesColonnesDesSocietesPuisDesContactsPuisLesChampsDeLImport) {
  const QStringList liste = Reprise::ListeChamps(*base, Reprise::LibellesPersonnalises());
  ASSERT_GT(liste.size(), 10);
  EXPECT_EQ(liste.front(), QStringLiteral("RaisonSociale"));
  EXPECT_TRUE(liste.contains(QStringLiteral("Free1 (Domaine d'activité)")));
  EXPECT_TRUE(liste.contains(QStringLiteral("Free2 (Personnalisable)")));
  // The comparison is on whole entries, so the check on Num holds although NumContact is in the
  // list.
  EXPECT_FALSE(liste.contains(QStringLiteral("Num")));
  EXPECT_FALSE(liste.contains(QStringLiteral("NumSoc")));
  // The company part ends before its two change columns.
  const qsizetype nom = liste.indexOf(QStringLiteral("Nom"));
  // The checks below cut the list at nom. If Nom were absent, indexOf would give -1 and mid(0, -1)
  // would return the whole list; at 0 the company part would be empty and last() would have
  // nothing to read.
  ASSERT_GT(nom, 0);
  EXPECT_FALSE(liste.mid(0, nom).contains(QStringLiteral("DtMAJ")));
  EXPECT_EQ(liste.mid(0, nom).last(), QStringLiteral("NumContact"));
  // The contact part: its telephone and e-mail under the import's names.
  EXPECT_EQ(liste.mid(nom, 9),
            (QStringList{QStringLiteral("Nom"), QStringLiteral("Prenom"), QStringLiteral("Fonction"),
                         QStringLiteral("Service"), QStringLiteral("Ligne directe"), QStringLiteral("Mobile"),
                         QStringLiteral("Email contact"), QStringLiteral("Remarques"), QStringLiteral("Titre")}));
  EXPECT_EQ(liste.count(QStringLiteral("Telephone")), 1);
  EXPECT_EQ(liste.mid(liste.size() - 4), (QStringList{QStringLiteral("CP VILLE"), QStringLiteral("DateEvenement"),
                                                      QStringLiteral("Detail"), QString()}));
}

TEST_F(ListeChampsTest, UnLibelleVideLaisseDesParenthesesVides) {
  // The settings count from 0 and the fields from 1: LibelleFree5 labels Free6. It is set before
  // LibellesPersonnalises() builds the labels handed to ListeChamps().
  Principale::Public.DefinirTexte(QStringLiteral("LibelleFree5"), QString());
  const QStringList liste = Reprise::ListeChamps(*base, Reprise::LibellesPersonnalises());
  EXPECT_TRUE(liste.contains(QStringLiteral("Free6 ()")));
}
