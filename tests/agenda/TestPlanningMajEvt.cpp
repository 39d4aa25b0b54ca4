// The planning view after the refresh of one event: reloaded and scrolled
// back to the same first row, the bars on their rows; a hover on a bar
// selects its company's row; no bar is dragged.

#include "JournalTest.h"
#include "agenda/FormNewCal.h"
#include "AppelsTemoins.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class PlanningMajEvtTest : public JournalTest {
 protected:
  PlanningMajEvtTest() : JournalTest(QStringLiteral("martin")) {}
  void SetUp() override {
    JournalTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    Principale::Droits.clear();
    Principale::ListeUtilisateurs = {QStringLiteral("anne"), QStringLiteral("martin")};
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 89) "
        "INSERT INTO Societes (Num, RaisonSociale) SELECT i, 'Société ' || i FROM n")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
        "SELECT Num, '2026-03-12 09:00:00', '2026-02-01 09:00:00', 'martin', 'Appeler ' || RaisonSociale FROM Societes")));
  }
  void TearDown() override {
    Fenetres::Reinitialiser();
    JournalTest::TearDown();
  }
};

TEST_F(PlanningMajEvtTest, LaListeRevientASaPremiereLigne) {
  FormNewCal ecran;
  ecran.resize(ecran.width(), Twips::VersPixels(9700));
  ecran.show();
  ecran.LabelFree_Click(9);
  QCoreApplication::processEvents();
  ASSERT_EQ(ecran.ModeVue(), Calendrier::Vue::Planning);
  ecran.ListePlanning()->verticalScrollBar()->setValue(7);
  ASSERT_EQ(ecran.ListePlanning()->verticalScrollBar()->value(), 7);
  const int num = ecran.Barres().at(0).boite.data;
  ecran.MajEvt(num);
  QCoreApplication::processEvents();
  EXPECT_EQ(ecran.ListePlanning()->verticalScrollBar()->value(), 7);
  EXPECT_EQ(ecran.DernierTopIndex(), 7);
  // The bars follow: each shown one on its company's row.
  int vues = 0;
  for (int i = 0; i < ecran.Barres().size(); ++i) {
    QWidget* cadre = ecran.CadreEvt(i);
    if (cadre->isHidden()) continue;
    ++vues;
    const QString societe = ecran.Barres().at(i).boite.texte.trimmed().remove(QStringLiteral("Appeler "));
    const QList<QListWidgetItem*> lignes = ecran.ListePlanning()->findItems(societe, Qt::MatchExactly);
    ASSERT_EQ(lignes.size(), 1);
    const QPoint haut = ecran.ListePlanning()->viewport()->mapTo(&ecran, ecran.ListePlanning()->visualItemRect(lignes.at(0)).topLeft());
    EXPECT_NEAR(cadre->y(), haut.y(), 2) << societe.toStdString();
  }
  EXPECT_GT(vues, 10);

  // A hover on a shown bar selects its row; a drag does not move it.
  int i = 0;
  while (ecran.CadreEvt(i)->isHidden()) ++i;
  ecran.CadreEvt1_MouseMove(i, 0, 0, 20, 20);
  ASSERT_NE(ecran.ListePlanning()->currentItem(), nullptr);
  EXPECT_EQ(QStringLiteral("Appeler ") + ecran.ListePlanning()->currentItem()->text(), ecran.Barres().at(i).boite.texte.trimmed());
  const QPoint avant = ecran.CadreEvt(i)->pos();
  ecran.CadreEvt1_MouseDown(i, 1, 0, 20, 20);
  ecran.CadreEvt1_MouseMove(i, 1, 0, 3000, 600);
  ecran.CadreEvt1_MouseUp(i, 1, 0, 3000, 600);
  EXPECT_EQ(ecran.CadreEvt(i)->pos(), avant);
  EXPECT_EQ(ecran.CadreEvt(i)->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
