// The capture screen reached by its name: a page text shows in its browser,
// a web address goes to the user's browser, any other address is refused.

#include "EnvironnementTest.h"
#include "LanceurTest.h"
#include "core/Fenetres.h"
#include "import/FormNewWeb.h"
#include "import/NomsImport.h"

#include <QTextBrowser>
#include <memory>
#include <gtest/gtest.h>

namespace {

class CaptureTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ouvertures = std::make_shared<LanceurTest>();
    DefinirLanceur(ouvertures);
    Fenetres::Enregistrer(NomsImport::FormNewWeb::Nom, [] { return NouvelEcranCapture(); });
  }
  void TearDown() override {
    Fenetres::Reinitialiser();
    DefinirLanceur(nullptr);
    EnvironnementTest::TearDown();
  }
  QTextBrowser* Navigateur() const {
    QWidget* ecran = Fenetres::Instance(NomsImport::FormNewWeb::Nom);
    return ecran ? ecran->findChild<QTextBrowser*>(QString::fromLatin1(NomsImport::FormNewWeb::WebBrowser1)) : nullptr;
  }

  std::shared_ptr<LanceurTest> ouvertures;
};

TEST_F(CaptureTest, LAppelParSonNomMeneLeNavigateur) {
  ASSERT_TRUE(Fenetres::Charger(NomsImport::FormNewWeb::Nom));
  ASSERT_TRUE(Navigateur());
  struct Cas {
    const char* adresse;
    const char* texte;       // what the browser shows afterwards
    const char* ouverture;   // what the desktop is asked to open, "" nothing
  };
  const Cas cas[] = {
      {"about:<html>chargement en cours... « Zoé » l'été</html>", "chargement en cours... « Zoé » l'été", ""},
      {"https://annuaire.fr/?q=Durand+%26+Fils", "https://annuaire.fr/?q=Durand+%26+Fils", "https://annuaire.fr/?q=Durand+%26+Fils"},
      {"file:///etc/passwd", "https://annuaire.fr/?q=Durand+%26+Fils", ""},
      {"javascript:alert(1)", "https://annuaire.fr/?q=Durand+%26+Fils", ""},
  };
  for (const Cas& c : cas) {
    ouvertures->documents.clear();
    EXPECT_TRUE(Fenetres::Appeler(NomsImport::FormNewWeb::Nom, NomsImport::FormNewWeb::Naviguer, QString::fromUtf8(c.adresse),
                                  QStringLiteral("User-Agent: test")))
        << c.adresse;
    EXPECT_EQ(Navigateur()->toPlainText(), QString::fromUtf8(c.texte)) << c.adresse;
    const QStringList attendues = *c.ouverture ? QStringList{QString::fromUtf8(c.ouverture)} : QStringList{};
    EXPECT_EQ(ouvertures->documents, attendues) << c.adresse;
  }
}

}  // namespace
