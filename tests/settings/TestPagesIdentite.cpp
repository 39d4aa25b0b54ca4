// What the identity pages do at once: the number of decimals, the logo tag,
// the value list file of the first custom field, and the reset of the
// distributed-copy numbers when the synchronisation identifier changes.

#include "ParametresTest.h"
#include "settings/IdentifiantSynchro.h"
#include "settings/PagesIdentite.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(PagesIdentite, LesDecimalesSontUnEntierBorne) {
  // Digits alone are accepted and the result is capped at 6, so "9" and "007" both give 6. The
  // twenty-digit text is too large for an int and still has to give the cap rather than be
  // refused.
  const struct {
    const char* texte;
    // Empty means the text was refused, which differs from the valid answer 0. A sign, a decimal
    // point, a leading space and a digit outside ASCII are all refused.
    std::optional<int> attendu;
  } cas[] = {{"3", 3},   {"0", 0},         {"6", 6},         {"9", 6},           {"007", 6},
             {"x", {}},  {"", {}},         {"-1", {}},       {"2.5", {}},        {" 2", {}},
             {"99999999999999999999", 6}, {"٣", {}}};
  for (const auto& c : cas) EXPECT_EQ(PagesIdentite::Decimales(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}

TEST(PagesIdentite, LaBaliseDuLogoNeVientQueDUneAdressePublique) {
  // The same local path is the second argument of each call. The row whose address equals it
  // stands for a logo with no web address, and must give no tag.
  const QString local = QStringLiteral("/home/zoé/logo l'été.png");
  // The loopback address passes, so in these rows the scheme decides: http and https give a tag,
  // while file, javascript and ftp do not. Inside the src attribute & becomes &amp; and a double
  // quote becomes &quot;, otherwise the quote would end the attribute early.
  const struct {
    QString adresse;
    const char* attendu;  // nullptr: nothing inserted
  } cas[] = {
      {QStringLiteral("http://127.0.0.1:8080/20260311-ab.png"), "\r\n<img src=\"http://127.0.0.1:8080/20260311-ab.png\" Width=150>"},
      {QStringLiteral("https://img.test/a.png?x=1&y=\"2\""), "\r\n<img src=\"https://img.test/a.png?x=1&amp;y=&quot;2&quot;\" Width=150>"},
      {local, nullptr},
      {QString(), nullptr},
      {QStringLiteral("file:///home/a.png"), nullptr},
      {QStringLiteral("javascript:alert(1)"), nullptr},
      {QStringLiteral("ftp://img.test/a.png"), nullptr},
  };
  for (const auto& c : cas) {
    const std::optional<QString> balise = PagesIdentite::BaliseLogo(c.adresse, local);
    // value_or lets a missing tag show up as a readable mismatch instead of reading an empty
    // optional.
    if (c.attendu)
      EXPECT_EQ(balise.value_or(QStringLiteral("<rien>")), QString::fromUtf8(c.attendu)) << c.adresse.toStdString();
    else
      EXPECT_FALSE(balise) << c.adresse.toStdString();
  }
}

class ListeFreeTest : public ParametresTest {};

TEST_F(ListeFreeTest, LeFichierEstEcritEnUtf8SeulementQuandIlManque) {
  const QString fichier = PagesIdentite::FichierListeFree(Principale::Chemin);
  EXPECT_EQ(fichier, Principale::Chemin + QStringLiteral("/PJ/listeFree1.txt"));
  ASSERT_TRUE(PagesIdentite::PreparerListeFree(fichier, {QStringLiteral("Bâtiment"), QStringLiteral("L'Édition « rare »")}));
  QFile lu(fichier);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  EXPECT_EQ(lu.readAll(), QStringLiteral("Bâtiment\r\nL'Édition « rare »\r\n").toUtf8());
  // The file has to be closed here: open() fails on a QFile that is already open, and reopening
  // puts the reading position back at the start.
  lu.close();
  // Present: left as it is.
  ASSERT_TRUE(PagesIdentite::PreparerListeFree(fichier, {QStringLiteral("Autre")}));
  // The call above returned true although it wrote nothing, so true means the file is there, not
  // that it was created. The first two values must still be in it, without "Autre".
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  EXPECT_EQ(lu.readAll(), QStringLiteral("Bâtiment\r\nL'Édition « rare »\r\n").toUtf8());
}

class IdentifiantSynchroTest : public ParametresTest {};

TEST_F(IdentifiantSynchroTest, UnIdentifiantChangeRemetLesNumerosAZeroDansLesTablesPresentes) {
  // Going from no identifier to a first one keeps the numbers, and so does saving the same one
  // again. Replacing "ABC" resets them, and so does clearing it.
  const struct {
    const char* initial;
    const char* nouveau;
    bool reinitialise;
  } cas[] = {{"", "ABC", false}, {"ABC", "ABC", false}, {"ABC", "DEF", true}, {"ABC", "", true}};
  for (const auto& c : cas)
    EXPECT_EQ(IdentifiantSynchro::AReinitialiser(QString::fromLatin1(c.initial), QString::fromLatin1(c.nouveau)),
              c.reinitialise)
        << c.initial << " -> " << c.nouveau;
  // A table that an older file lacks is passed over.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Articles")));
  for (const QString& table : IdentifiantSynchro::Tables()) {
    if (table == u"Articles") continue;
    // A non-zero number goes into the remaining tables first; on empty tables the count further
    // down would be 0 even if nothing had been reset.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO %1 (NumDist) VALUES (7)").arg(table))) << table.toStdString();
  }
  // Articles is still in the list returned by Tables(), so success here shows that one absent
  // table neither fails the reset nor stops it before the others.
  ASSERT_TRUE(IdentifiantSynchro::ReinitialiserNumDist(*base));
  for (const QString& table : IdentifiantSynchro::Tables()) {
    if (table == u"Articles") continue;
    EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NumDist <> 0").arg(table)), QStringList{"0"})
        << table.toStdString();
  }
}

}  // namespace
