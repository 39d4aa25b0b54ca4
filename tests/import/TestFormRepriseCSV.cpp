// The import screen in a real offscreen window reached through the registry:
// its field list from the database, the analysis shown in its boxes, the
// message of a file that cannot be read.

#include "EnvironnementTest.h"
#include "core/Ansi.h"
#include "core/Fenetres.h"
#include "import/FenetresImport.h"
#include "import/FormRepriseCSV.h"
#include "import/NomsImport.h"

#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

namespace N = NomsImport::FormRepriseCSV;

class FormRepriseCSVTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    EnregistrerFenetresImport();
  }
  void TearDown() override {
    Fenetres::DechargerTout();
    EnvironnementTest::TearDown();
  }
  QWidget* Ouvrir() { return Fenetres::AuPremierPlan(QLatin1String(N::Nom)); }
  static QString Texte(QWidget* ecran, const char* boite) {
    if (auto* ligne = ecran->findChild<QLineEdit*>(QLatin1String(boite))) return ligne->text();
    return ecran->findChild<QPlainTextEdit*>(QLatin1String(boite))->toPlainText();
  }
  static QStringList Elements(QWidget* ecran, const char* liste) {
    QStringList elements;
    auto* l = ecran->findChild<QListWidget*>(QLatin1String(liste));
    for (int i = 0; i < l->count(); ++i) elements << l->item(i)->text();
    return elements;
  }
  QString Fichier(const QString& nom, const QString& texte) {
    const QString chemin = Dossier(QStringLiteral("Données")) + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Ansi::Encoder(texte));
    return chemin;
  }
};

}  // namespace

TEST_F(FormRepriseCSVTest, LEcranOuvertOffreLesChampsDeLaBase) {
  QWidget* ecran = Ouvrir();
  ASSERT_TRUE(qobject_cast<FormRepriseCSV*>(ecran));
  EXPECT_EQ(ecran->windowTitle(), QStringLiteral("Reprise des données depuis un fichier Excel ou texte"));
  const QStringList champs = Elements(ecran, N::ListeChamps);
  ASSERT_FALSE(champs.isEmpty());
  EXPECT_EQ(champs.front(), QStringLiteral("RaisonSociale"));
  EXPECT_TRUE(champs.contains(QStringLiteral("Free1 (Domaine d'activité)")));
  EXPECT_TRUE(QFontInfo(ecran->findChild<QListWidget*>(QLatin1String(N::Mappage))->font()).fixedPitch());
  for (const char* boite : N::Boites) EXPECT_TRUE(Fenetres::OffreBoite(ecran, boite)) << boite;
}

TEST_F(FormRepriseCSVTest, LAnalyseRemplitLesBoites) {
  QWidget* ecran = Ouvrir();
  const QString chemin = Fichier(QStringLiteral("Clients d'été.csv"),
                                 QStringLiteral("Société;Code postal;Ville;Email\r\nL'Été « à côté »;69002;Lyon;a@b.fr\r\n;;;\r\n"));
  ecran->findChild<QLineEdit*>(QLatin1String(N::Fic))->setText(chemin);
  ASSERT_TRUE(Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV));
  EXPECT_EQ(Texte(ecran, N::SepCols), QStringLiteral("Point-Virgule"));
  EXPECT_EQ(Texte(ecran, N::NbCols), QStringLiteral("3"));
  EXPECT_EQ(Texte(ecran, N::EnteteCols), QStringLiteral("Oui"));
  EXPECT_EQ(Texte(ecran, N::Categorie), QStringLiteral("CLIENTS D ETE"));
  EXPECT_EQ(Texte(ecran, N::Previsu).section(u'\n', 0, 0),
            QStringLiteral("RAISONSOCIAL|CP          |VILLE       |EMAIL       |"));
  EXPECT_EQ(Elements(ecran, N::Mappage).mid(0, 4),
            (QStringList{QStringLiteral("Société                     RAISONSOCIALE"),
                         QStringLiteral("Code postal                 CP"), QStringLiteral("Ville                       VILLE"),
                         QStringLiteral("Email                       EMAIL")}));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(FormRepriseCSVTest, UnFichierAbsentEstSignaleEtRienNeChange) {
  QWidget* ecran = Ouvrir();
  const QString bon = Fichier(QStringLiteral("bon.csv"), QStringLiteral("Nom;Prénom;Email\r\nRoy;Léa;l@a.fr\r\n"));
  auto* fic = ecran->findChild<QLineEdit*>(QLatin1String(N::Fic));
  fic->setText(bon);
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  const QStringList mappage = Elements(ecran, N::Mappage);
  const QString absent = Racine() + QStringLiteral("/absent.csv");
  fic->setText(absent);
  Fenetres::Appeler(QLatin1String(N::Nom), N::AnalyseFichierCSV);
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().front().texte,
            QStringLiteral("Le fichier « %1 » est introuvable ou ne peut pas être lu.").arg(absent));
  EXPECT_EQ(reponses->Questions().front().style, 0);
  EXPECT_EQ(fic->text(), absent);
  EXPECT_EQ(Elements(ecran, N::Mappage), mappage);
  EXPECT_EQ(Texte(ecran, N::Categorie), QStringLiteral("BON"));
}
