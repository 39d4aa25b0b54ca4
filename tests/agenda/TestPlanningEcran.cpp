// The planning view on the calendar screen, offscreen on a real journal: the
// entry by "Plan" and "Param.", the type boxes it allows, the cap message,
// the bars kept on their rows through scrolls and reloads, the double-click
// on a row, the side labels' choice of the shown user, and the order of the
// synchronisation button.

#include "ApercuTemoin.h"
#include "JournalTest.h"
#include "agenda/FormNewCal.h"
#include "companies/NomsSocietes.h"
#include "AppelsTemoins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include "TemoinGoogle.h"
#include "TemoinOutlook.h"
#include "core/BaseDonnees.h"

#include <gtest/gtest.h>

// A company screen that notes the companies it is asked to show.
class TemoinProspectPlanning : public QWidget {
  Q_OBJECT

 public:
  static inline QList<int> affiches;

 public Q_SLOTS:
  void AfficherItem(int num) { affiches << num; }
};

namespace {

class PlanningEcranTest : public JournalTest {
 protected:
  PlanningEcranTest() : JournalTest(QStringLiteral("martin")) {}
  void SetUp() override {
    JournalTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    Principale::Droits.clear();
    Principale::ListeUtilisateurs = {QStringLiteral("anne"), QStringLiteral("martin"), QStringLiteral("Systeme")};
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, Categorie) VALUES (1, 'ACME', 'Clients'), (2, 'L''Été Doré', 'Clients')")));
    AppelsTemoins::Oublier();
    TemoinProspectPlanning::affiches.clear();
  }
  void TearDown() override {
    AppelsTemoins::Ecouter(nullptr);
    Contexte::Parametres().syncContMSO = 0;
    Fenetres::Reinitialiser();
    JournalTest::TearDown();
  }
  qint64 Evt(qint64 numSoc, const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("martin")) {
    return AjouterLigne(numSoc, date, QStringLiteral("2026-02-01 09:00:00"), utilisateur, detail);
  }
  // One company per row, each with a one-day call on the 12th.
  void Societes(int nombre) {
    ASSERT_TRUE(base->Executer(QStringLiteral(
                                   "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "INSERT INTO Societes (Num, RaisonSociale) SELECT i, 'Société ' || i FROM n"),
                               {9 + nombre}));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
        "SELECT Num, '2026-03-12 09:00:00', '2026-02-01 09:00:00', 'martin', 'Appeler ' || RaisonSociale FROM Societes WHERE Num >= 10")));
  }
  // Every shown bar lies on the list row of its company (within a pixel or two).
  static void BarresSurLeursLignes(const FormNewCal& ecran) {
    QListWidget* liste = ecran.ListePlanning();
    int vues = 0;
    for (int i = 0; i < ecran.Barres().size(); ++i) {
      QWidget* cadre = ecran.CadreEvt(i);
      ASSERT_NE(cadre, nullptr);
      if (cadre->isHidden()) continue;
      ++vues;
      const QString societe = ecran.Barres().at(i).boite.texte.trimmed().remove(QStringLiteral("Appeler "));
      const QList<QListWidgetItem*> lignes = liste->findItems(societe, Qt::MatchExactly);
      ASSERT_EQ(lignes.size(), 1) << societe.toStdString();
      const QPoint haut = liste->viewport()->mapTo(&ecran, liste->visualItemRect(lignes.at(0)).topLeft());
      EXPECT_NEAR(cadre->y(), haut.y(), 2) << societe.toStdString();
    }
    EXPECT_GT(vues, 10);
  }
};

TEST_F(PlanningEcranTest, PlanEtParamOuvrentLeMemePlanning) {
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler M. Durand"));
  Evt(2, QStringLiteral("2026-03-16 09:00:00"), QStringLiteral("Rendez-vous chez L'Été"));
  for (const int index : {9, 8}) {
    FormNewCal ecran;
    ecran.LabelFree_Click(index);
    EXPECT_EQ(ecran.ModeVue(), Calendrier::Vue::Planning) << index;
    EXPECT_EQ(ecran.Label1(0)->text(), QStringLiteral("Planning"));
    EXPECT_FALSE(ecran.FramePlanning()->isHidden());
    EXPECT_EQ(ecran.LabelJour(8)->text(), QStringLiteral("Du 01 mars au 01 avr. 2026"));
    EXPECT_TRUE(ecran.NumJours()->text().startsWith(QStringLiteral("  1  2  3")));
    EXPECT_EQ(ecran.NumJours()->x(), Twips::VersPixels(2300));
    EXPECT_EQ(ecran.ImageJour()->x(), Twips::VersPixels(10 * 315 + 2375));
    ASSERT_EQ(ecran.ListePlanning()->count(), 2);
    EXPECT_EQ(ecran.ListePlanning()->item(1)->text(), QStringLiteral("L'Été Doré"));
    EXPECT_EQ(ecran.ListePlanning()->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(ecran.NbCadres(), 3);
    ASSERT_EQ(ecran.CadresVisibles().size(), 2);
    EXPECT_EQ(ecran.DebutPeriode(), QDate(2026, 3, 1));
    EXPECT_FALSE(ecran.TextesLignes().at(1).isEmpty());
    EXPECT_TRUE(ecran.TypesActions(5)->isEnabled());
    for (const int i : {2, 3, 4}) EXPECT_FALSE(ecran.TypesActions(i)->isEnabled()) << i;
    for (const int i : {0, 1}) EXPECT_TRUE(ecran.TypesActions(i)->isEnabled()) << i;
    // Back to the week: the frame goes, the bars' boxes serve the week.
    ecran.Image10_Click();
    EXPECT_TRUE(ecran.FramePlanning()->isHidden());
    EXPECT_EQ(ecran.Label1(0)->text(), QStringLiteral("Calendrier hebdomadaire"));
    EXPECT_EQ(ecran.CadresVisibles().size(), 1);
  }
}

TEST_F(PlanningEcranTest, ProcessusCocheAvantDOuvrirLePlanning) {
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler M. Durand"));
  Evt(2, QStringLiteral("2026-03-09 10:00:00"), QStringLiteral("Processus automatique (PRC7) Déclencheur : mail reçu\r\nDurée : 4 jours"),
      QStringLiteral("Systeme"));
  FormNewCal ecran;
  ecran.TypesActions(5)->click();
  ecran.LabelFree_Click(9);
  EXPECT_FALSE(ecran.TypesActions(0)->isEnabled());
  EXPECT_FALSE(ecran.TypesActions(1)->isEnabled());
  EXPECT_TRUE(ecran.TypesActions(1)->isChecked());
  ASSERT_EQ(ecran.ListePlanning()->count(), 1);
  EXPECT_EQ(ecran.ListePlanning()->item(0)->text(), QStringLiteral("L'Été Doré"));
  EXPECT_EQ(ecran.Barres().at(0).boite.geometrie.width(), 4 * 315 + 15);
  // Clearing "Tâches à faire" by hand (it is greyed for the user) empties the process mode.
  ecran.TypesActions(1)->setChecked(false);
  ecran.ChargerPlanning();
  EXPECT_EQ(ecran.ListePlanning()->count(), 0);
  // An empty selection leaves one blank row, which opens nothing.
  for (int semaine = 0; semaine < 10; ++semaine) ecran.Suivant_Click();
  ASSERT_EQ(ecran.ListePlanning()->count(), 1);
  EXPECT_EQ(ecran.ListePlanning()->item(0)->text(), QStringLiteral(" "));
  Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [] { return new TemoinProspectPlanning; });
  ecran.ListePlanning()->setCurrentRow(0);
  ecran.ListePlanning_DblClick();
  EXPECT_TRUE(TemoinProspectPlanning::affiches.isEmpty());
}

TEST_F(PlanningEcranTest, Deux_cent_une_occurrences) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 201) "
      "INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
      "SELECT i % 2 + 1, datetime('2026-03-02 09:00:00', '+' || (i % 25) || ' days'), '2026-02-01 09:00:00', 'martin', 'Appeler n°' || i FROM n")));
  FormNewCal ecran;
  ecran.LabelFree_Click(9);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("200 premières occurrences affichées")});
  EXPECT_EQ(ecran.NbCadres(), 201);
  EXPECT_EQ(ecran.Barres().size(), 200);
  EXPECT_FALSE(ecran.TextesLignes().at(199).isEmpty());
}

TEST_F(PlanningEcranTest, DefilerRechargerDefiler) {
  Societes(80);
  FormNewCal ecran;
  ecran.resize(ecran.width(), Twips::VersPixels(9700));
  ecran.show();
  ecran.LabelFree_Click(9);
  QCoreApplication::processEvents();
  ASSERT_EQ(ecran.ListePlanning()->count(), 80);
  BarresSurLeursLignes(ecran);
  // Rows beyond the frame are not drawn over what lies below it.
  for (int i = 0; i < ecran.Barres().size(); ++i)
    if (ecran.CadreEvt(i)->y() > ecran.FramePlanning()->geometry().bottom()) {
      EXPECT_TRUE(ecran.CadreEvt(i)->isHidden()) << i;
    }

  ecran.ListePlanning()->verticalScrollBar()->setValue(20);
  EXPECT_EQ(ecran.DernierTopIndex(), 20);
  BarresSurLeursLignes(ecran);
  EXPECT_TRUE(ecran.CadreEvt(0)->isHidden());  // scrolled above the list

  ecran.Suivant_Click();
  ecran.Precedent_Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(ecran.DernierTopIndex(), 0);
  EXPECT_EQ(ecran.ListePlanning()->verticalScrollBar()->value(), 0);
  BarresSurLeursLignes(ecran);
  ecran.ListePlanning()->verticalScrollBar()->setValue(7);
  EXPECT_EQ(ecran.DernierTopIndex(), 7);
  BarresSurLeursLignes(ecran);
  ecran.ListePlanning()->verticalScrollBar()->setValue(3);
  BarresSurLeursLignes(ecran);
}

TEST_F(PlanningEcranTest, UneBarreAuDelaDImage2ResteCacheeApresDefilement) {
  Societes(50);
  const qint64 loin = Evt(1, QStringLiteral("2026-04-20 09:00:00"), QStringLiteral("Appeler"));  // day 50: far right
  FormNewCal ecran;
  ecran.show();
  ecran.LabelFree_Click(9);
  QCoreApplication::processEvents();
  const int gaucheImage2 = Twips::DepuisPixels(ecran.Image2()->x());
  ASSERT_GT(ecran.Barres().size(), 50);
  ASSERT_EQ(ecran.Barres().at(0).boite.data, loin);  // company 1 comes first
  EXPECT_GE(ecran.Barres().at(0).boite.geometrie.left(), gaucheImage2);
  EXPECT_TRUE(ecran.CadreEvt(0)->isHidden());
  ecran.ListePlanning()->verticalScrollBar()->setValue(1);
  ecran.ListePlanning()->verticalScrollBar()->setValue(0);
  EXPECT_TRUE(ecran.CadreEvt(0)->isHidden());
  EXPECT_FALSE(ecran.CadreEvt(1)->isHidden());
}

TEST_F(PlanningEcranTest, DoubleCliqueSurLaLigneEmpilee) {
  Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [] { return new TemoinProspectPlanning; });
  Evt(2, QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("Salon pendant 3 jours"));
  Evt(2, QStringLiteral("2026-03-06 09:00:00"), QStringLiteral("Rendez-vous au salon"));
  FormNewCal ecran;
  ecran.LabelFree_Click(9);
  ASSERT_EQ(ecran.ListePlanning()->count(), 2);
  EXPECT_EQ(ecran.ListePlanning()->item(0)->text(), ecran.ListePlanning()->item(1)->text());
  ecran.ListePlanning_DblClick();  // no row selected
  EXPECT_TRUE(TemoinProspectPlanning::affiches.isEmpty());
  ecran.ListePlanning()->setCurrentRow(1);
  ecran.ListePlanning_DblClick();
  ecran.ListePlanning()->setCurrentRow(0);
  ecran.ListePlanning_DblClick();
  EXPECT_EQ(TemoinProspectPlanning::affiches, (QList<int>{2, 2}));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
}

TEST_F(PlanningEcranTest, LesLibellesChoisissentLUtilisateurAffiche) {
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appel d'Anne"), QStringLiteral("anne"));
  FormNewCal ecran;
  QListWidget* liste = ecran.ListeUtilisateurs();
  liste->clearSelection();
  ecran.LabelFree_Click(6);
  EXPECT_EQ(ecran.UtilisateurAffiche(), QStringLiteral("martin"));
  liste->item(0)->setSelected(true);
  liste->item(2)->setSelected(true);
  ecran.LabelFree_Click(7);
  EXPECT_EQ(ecran.UtilisateurAffiche(), QStringLiteral("Systeme"));
  EXPECT_EQ(ecran.ModeVue(), Calendrier::Vue::Semaine);  // "Mois" changes no view
  liste->item(2)->setSelected(false);
  {
    // "Imprimer" prints the view of the login it has just taken.
    ApercuTemoin apercu;
    ecran.LabelFree_Click(3);
    EXPECT_EQ(ecran.UtilisateurAffiche(), QStringLiteral("anne"));
    EXPECT_EQ(apercu.Apercus(), 1);
  }
  ecran.LabelFree_Click(8);
  EXPECT_EQ(ecran.ListePlanning()->count(), 1);
}

TEST_F(PlanningEcranTest, A120PointsParPoucePlanResteAtteignableParParam) {
  Principale::RatioDPI = QStringLiteral("1.25");
  Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler"));
  FormNewCal ecran;
  EXPECT_TRUE(ecran.Image11()->isHidden());
  EXPECT_TRUE(ecran.LabelFree(9)->isHidden());
  ecran.LabelFree_Click(8);
  EXPECT_EQ(ecran.ModeVue(), Calendrier::Vue::Planning);
  EXPECT_EQ(ecran.ListePlanning()->count(), 1);
}

TEST_F(PlanningEcranTest, LOrdreDeLaSynchronisation) {
  struct Cas {
    bool outlook, google, contacts, planning;
  };
  const Cas cas[] = {
      {false, false, false, false},
      {true, false, false, false},
      {true, true, true, false},
      {false, true, true, true},
  };
  int runsGoogle = 0;
  for (const Cas& c : cas) {
    TemoinOutlook::Installe outlook;
    // An appointment of the desktop calendar in the week shown: the Outlook
    // run imports it before the view is drawn again.
    Outlook::RendezVous rendezVous;
    rendezVous.sujet = QStringLiteral("Visite d'Éloïse");
    rendezVous.debut = QDateTime(QDate(2026, 3, 12), QTime(14, 0));
    rendezVous.duree = 30;
    outlook.outlook->AjouterRendezVous(rendezVous);
    base = OuvrirBase();
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), c.outlook ? 1 : 0);
    Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), c.google ? 1 : 0);
    Contexte::Parametres().syncContMSO = c.contacts ? 1 : 0;
    Contexte::Parametres().lastSyncContMSO = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    FormNewCal ecran;
    if (c.planning) ecran.LabelFree_Click(9);
    // An event that the synchronisation "imports", in the week already drawn.
    Evt(1, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("Appeler M. Durand"));
    // The journal's events (the appointments drawn over the week carry -1).
    const auto dessinees = [&] {
      if (c.planning) return ecran.Barres().size();
      return qsizetype(std::count_if(ecran.Boites().cbegin(), ecran.Boites().cend(),
                                     [](const Calendrier::Boite& b) { return b.data != -1; }));
    };
    EXPECT_EQ(dessinees(), 0);
    ecran.LabelFree_Click(5);
    EXPECT_EQ(outlook.outlook->Appels().contains(QStringLiteral("RendezVousADebut")), c.outlook);
    if (c.google) ++runsGoogle;
    EXPECT_EQ(TemoinGoogle::RunsDemarres(), runsGoogle);  // the Google run, after the Outlook one
    EXPECT_EQ(dessinees(), c.outlook ? 2 : 1);  // drawn again in full, though the week is the same
    // The contacts' export ran to its end: its date recorded.
    EXPECT_EQ(Contexte::Parametres().lastSyncContMSO == Horloge::Maintenant(), c.contacts);
  }
}

}  // namespace

#include "TestPlanningEcran.moc"
