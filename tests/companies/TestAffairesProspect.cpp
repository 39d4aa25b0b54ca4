// The finance and process panels on the real company screen: the display of
// a company fills the finance list, and a process task still to be run
// brings the process panel forward.

#include "ListeTest.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Fenetres.h"
#include "events/PanneauProcessus.h"
#include "events/PanneauSuivi.h"
#include "events/VoletAffaires.h"

#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

class AffairesProspectTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    ecran.reset();
    EnregistrerFenetresSocietes();
    carte = qobject_cast<FormProspect*>(Fenetres::Charger(NomsSocietes::FormProspect::Nom));
    ASSERT_TRUE(carte);
    carte->resize(1500, 900);
    carte->show();
    num = Societe(QStringLiteral("L'Ébénisterie d'Armor"), QStringLiteral("Client"));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalHT) VALUES (?, 'Devis', "
                                              "'2024-02-01 00:00:00', 100)"),
                               {num}));
  }
  void Evenement(const QString& detail) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, '2024-03-01 09:00:00', '2024-03-01 09:00:00', 'marc', ?)"),
                               {num, detail}));
  }

  FormProspect* carte = nullptr;
  qint64 num = 0;
};

TEST_F(AffairesProspectTest, LAffichageMontreLaFinanceOuLesProcessusEnAttente) {
  carte->AfficherItem(int(num));
  VoletAffaires* affaires = carte->Affaires();
  EXPECT_TRUE(affaires->CadreFinance()->isVisible());
  EXPECT_EQ(affaires->CadreFinance()->ListeFinance()->count(), 1);

  Evenement(QStringLiteral("(PRC1) (TRC2) à faire\r\nRappeler l'acheteur"));
  carte->AfficherItem(int(num));
  EXPECT_TRUE(affaires->CadreOpportunites()->isVisible());
  EXPECT_FALSE(affaires->CadreFinance()->isVisible());
  EXPECT_EQ(affaires->CadreOpportunites()->ListeOpportunites()->count(), 1);

  // The document editor's refresh reaches the list by its name.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument) VALUES (?, 'Avoir')"), {num}));
  EXPECT_TRUE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitFinance));
  EXPECT_EQ(affaires->CadreFinance()->ListeFinance()->count(), 2);
  EXPECT_TRUE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherCadreFinance));
  EXPECT_TRUE(affaires->CadreFinance()->isVisible());
}

// The home screen: notes the anchors of the guide it is asked to show.
class AccueilDouble : public QWidget {
  Q_OBJECT
 public:
  QStringList guides;
 public Q_SLOTS:
  void MontrerGuide(const QString& ancre) { guides << ancre; }
};

// A click on the process explanation opens the guide over the company
// screen: the card's panes come back and the process panel's frame goes.
TEST_F(AffairesProspectTest, LExplicationDesProcessusRendLesVoletsDeLaCarte) {
  Fenetres::Enregistrer(QStringLiteral("FormAccueil"), [] { return new AccueilDouble; });
  carte->AfficherItem(int(num));
  VoletAffaires* affaires = carte->Affaires();
  affaires->Opportunites_Click();
  QWidget* cadreBleu = carte->findChild<QWidget*>(NomsSocietes::FormProspect::CadreBleu1);
  ASSERT_TRUE(cadreBleu);
  ASSERT_TRUE(cadreBleu->isVisible());
  ASSERT_FALSE(affaires->CadreFinance()->isVisible());
  QPlainTextEdit* info = affaires->CadreOpportunites()->InfoProcess();
  ASSERT_TRUE(info->isVisible());
  QTest::mouseClick(info->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_FALSE(cadreBleu->isVisible());
  EXPECT_TRUE(affaires->CadreFinance()->isVisible());
  for (const char* volet : {"CadreLiens", "CadreAutres"})
    EXPECT_TRUE(carte->findChild<QWidget*>(QString::fromLatin1(volet))->isVisible()) << volet;
  auto* accueil = qobject_cast<AccueilDouble*>(Fenetres::Instance(QStringLiteral("FormAccueil")));
  ASSERT_TRUE(accueil);
  EXPECT_TRUE(accueil->isVisible());
  EXPECT_EQ(accueil->guides, QStringList{QStringLiteral("rG")});
}

}  // namespace

#include "TestAffairesProspect.moc"
