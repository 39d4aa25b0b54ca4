// The installation settings: one key=value file of the install folder.

#include "EnvironnementTest.h"
#include "core/ReglagesInstallation.h"
#include "platform/Environnement.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes a small settings file, points ReglagesInstallation at it and reads keys back, then checks
// the values found when no file was named. The settings are reached through static calls and
// outlive a test, so the fixture resets them before and after each one. DefinirFichier has to come
// before the reads, and a forced value wins over the file's.
class ReglagesInstallationTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ReglagesInstallation::Reinitialiser();  // the file alone, without the tests' Google hosts
  }
  void TearDown() override {
    ReglagesInstallation::Reinitialiser();
    EnvironnementTest::TearDown();
  }
};

TEST_F(ReglagesInstallationTest, LitLaValeurApresLePremierEgal) {
  const QString fichier = Dossier(QStringLiteral("installation")) + QStringLiteral("/installation.txt");
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // CRLF and LF endings are mixed, and no carriage return may stay in a value. GoogleApiX begins
  // like GoogleApi, so a key must match whole.
  f.write("GoogleApi=https://api.exemple.fr/\r\nGoogleApiX=autre\nSiteEditeur=https://x.fr/?a=b&c=d\r\nsans egal\r\n"
          "Vide=\r\nAdresseCartes=https://cartes.exemple.fr/é\n");
  f.close();
  ReglagesInstallation::DefinirFichier(fichier);
  // Only the first equals sign splits: SiteEditeur keeps ?a=b&c=d. An absent key and a line
  // without an equals sign read as empty text.
  const std::pair<const char*, const char16_t*> cas[] = {
      {"GoogleApi", u"https://api.exemple.fr/"},          {"GoogleApiX", u"autre"},
      {"SiteEditeur", u"https://x.fr/?a=b&c=d"},          {"Vide", u""},
      {"AdresseCartes", u"https://cartes.exemple.fr/é"},  {"Absente", u""},
      {"sans egal", u""},
  };
  for (const auto& [cle, attendu] : cas)
    EXPECT_EQ(ReglagesInstallation::Valeur(QLatin1String(cle)), QString::fromUtf16(attendu)) << cle;

  ReglagesInstallation::Forcer(QStringLiteral("GoogleApi"), QStringLiteral("http://127.0.0.1:1"));
  EXPECT_EQ(ReglagesInstallation::Valeur(QStringLiteral("GoogleApi")), QStringLiteral("http://127.0.0.1:1"));
  // Naming another file drops the earlier values, even when the new file does not exist.
  ReglagesInstallation::DefinirFichier(Dossier(QStringLiteral("ailleurs")) + QStringLiteral("/manque.txt"));
  EXPECT_EQ(ReglagesInstallation::Valeur(QStringLiteral("GoogleApiX")), QString());
}

TEST_F(ReglagesInstallationTest, LeFichierLivreNommeLesHotesDeGoogleSansIdentifiantDuClient) {
  EXPECT_EQ(ReglagesInstallation::Fichier(), Environnement::CheminInitial() + QStringLiteral("/installation.txt"));
  EXPECT_EQ(ReglagesInstallation::Valeur(QStringLiteral("GoogleAuthorisation")), QStringLiteral("https://accounts.google.com"));
  EXPECT_EQ(ReglagesInstallation::Valeur(QStringLiteral("GoogleApi")), QStringLiteral("https://www.googleapis.com"));
  EXPECT_EQ(ReglagesInstallation::Valeur(QStringLiteral("GoogleClientSecret")), QString());
}

}  // namespace
