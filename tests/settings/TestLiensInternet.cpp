// The web links page's logic on a real database.

#include "ParametresTest.h"
#include "settings/LiensInternet.h"

#include <gtest/gtest.h>

namespace {

// Fixture for LiensInternet without any dialog: the functions are called on the test database, and
// the table is read back by SQL to check what they wrote.
class LiensInternetTest : public ParametresTest {
 protected:
  // One string per row, its columns joined by "|", in the order of creation.
  QStringList Liens() { return Lignes(QStringLiteral("SELECT TitreLien, Lien FROM Liens ORDER BY Num")); }
};

TEST_F(LiensInternetTest, LeTitreNormaliseEstLaCleDuLien) {
  // An empty string means success, a text is the message to show. The title is put in capitals and
  // loses its "!", while the address keeps both "#".
  ASSERT_EQ(LiensInternet::Enregistrer(*base, QStringLiteral("pages jaunes!"), QStringLiteral("https://a.test/#ville#")),
            QString());
  EXPECT_EQ(Liens(), QStringList{QStringLiteral("PAGES JAUNES|https://a.test/#ville#")});
  // The same title typed otherwise replaces the address of the same row.
  ASSERT_EQ(LiensInternet::Enregistrer(*base, QStringLiteral("Pagés Jaunes"), QStringLiteral("https://b.test/")),
            QString());
  EXPECT_EQ(Liens(), QStringList{QStringLiteral("PAGES JAUNES|https://b.test/")});
  EXPECT_FALSE(Lignes(QStringLiteral("SELECT DtMAJ FROM Liens")).value(0).isEmpty());
}

TEST_F(LiensInternetTest, UneAdresseTropLongueEstCoupeeA250) {
  // 21 characters of ASCII and 279 é make 300. The cut counts characters, not UTF-8 bytes, where
  // each é takes two.
  const QString longue = QStringLiteral("https://exemple.test/") + QString(279, u'é');
  ASSERT_EQ(longue.size(), 300);
  ASSERT_EQ(LiensInternet::Enregistrer(*base, QStringLiteral("Long"), longue), QString());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Lien FROM Liens")), QStringList{longue.left(250)});
}

TEST_F(LiensInternetTest, UnTitreOuUneAdresseVideNEcritRien) {
  // Either field missing gives the same message, before anything is written.
  EXPECT_EQ(LiensInternet::Enregistrer(*base, QString(), QStringLiteral("https://a.test/")),
            LiensInternet::kSaisirTitreEtLien);
  EXPECT_EQ(LiensInternet::Enregistrer(*base, QStringLiteral("Titre"), QString()), LiensInternet::kSaisirTitreEtLien);
  EXPECT_TRUE(Liens().isEmpty());
}

TEST_F(LiensInternetTest, LaSuppressionPrendLeTitreTelQuelEtLaListeLeRelit) {
  ASSERT_EQ(LiensInternet::Enregistrer(*base, QStringLiteral("Société.com"), QStringLiteral("https://s.test/")), QString());
  // A title typed by hand, not normalised: nothing goes.
  ASSERT_TRUE(LiensInternet::Supprimer(*base, QStringLiteral("Société.com")));
  EXPECT_EQ(Liens().size(), 1);
  const QList<LiensInternet::Lien> liens = LiensInternet::Charger(*base);
  ASSERT_EQ(liens.size(), 1);
  const QString element = LiensInternet::TexteElement(liens.first());
  EXPECT_EQ(element, QStringLiteral("SOCIETE COM\t\t\thttps://s.test/"));
  // The list row is taken apart at its tabs, which gives back the stored title, the one that
  // Supprimer matches.
  const LiensInternet::Lien relu = LiensInternet::DepuisElement(element);
  EXPECT_EQ(relu.titre, QStringLiteral("SOCIETE COM"));
  EXPECT_EQ(relu.adresse, QStringLiteral("https://s.test/"));
  ASSERT_TRUE(LiensInternet::Supprimer(*base, relu.titre));
  EXPECT_TRUE(Liens().isEmpty());
}

}  // namespace
