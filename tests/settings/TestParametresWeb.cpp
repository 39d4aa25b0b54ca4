// The settings of the capture browser and of the register look-up on the
// page of web links: their defaults shown, a change applied reaches the
// settings the capture and the look-up read.

#include "ParametresTest.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ParametresWebTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
  }
};

}  // namespace

TEST_F(ParametresWebTest, LaPageDesLiensMontreEtEnregistreLesReglagesWeb) {
  Principale::SiteEditeur = QStringLiteral("https://www.brennix.fr");
  Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 15);
  QWidget* dialogue = Fenetres::Instance(NomsParametres::FormParametres::Nom);
  ASSERT_NE(dialogue, nullptr);
  struct Cas {
    const char* nom;
    QString defaut;
    QString saisi;
  };
  const Cas cas[] = {
      {"AdresseRegistre", QStringLiteral("https://registre.brennix.fr"), QStringLiteral("http://127.0.0.1:8080")},
      {"DelaiRequeteWeb", QStringLiteral("60"), QStringLiteral("15")},
      {"PageAccueilWeb", QString(), QStringLiteral("https://annuaire.test/")},
      {"UserAgentCapture", QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"), QStringLiteral("Brennix/1")},
  };
  for (const Cas& c : cas) {
    auto* boite = dialogue->findChild<QLineEdit*>(QString::fromLatin1(c.nom));
    ASSERT_NE(boite, nullptr) << c.nom;
    EXPECT_TRUE(boite->isVisible()) << c.nom;
    EXPECT_EQ(boite->text(), c.defaut) << c.nom;
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    QTest::keyClicks(boite, c.saisi);
  }
  // An empty home page opens the maker's site, which the box says.
  EXPECT_EQ(dialogue->findChild<QLineEdit*>(QStringLiteral("PageAccueilWeb"))->placeholderText(),
            QStringLiteral("https://www.brennix.fr"));
  QTest::mouseClick(dialogue->findChild<QPushButton*>(QStringLiteral("BoutonDNL2")), Qt::LeftButton);
  for (const Cas& c : cas) EXPECT_EQ(Principale::Texte(QString::fromLatin1(c.nom)), c.saisi) << c.nom;
  // Saved in the shared settings row.
  const QString systeme = Lignes(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme'")).join(u'\n');
  EXPECT_TRUE(systeme.contains(QStringLiteral("AdresseRegistre=http://127.0.0.1:8080"))) << systeme.toStdString();
  EXPECT_TRUE(systeme.contains(QStringLiteral("DelaiRequeteWeb=15"))) << systeme.toStdString();
}
