// The one-second timer of the main window, driven tick by tick.

#include "DemarrageTest.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "shell/FenetrePrincipale.h"
#include "shell/Minuterie.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MinuterieTest : public DemarrageTest {
 protected:
  void SetUp() override {
    DemarrageTest::SetUp();
    Demarrer();
    // The test drives every tick: the window's own one-second timer would
    // add one whenever a slow run lets the events be processed.
    auto* minuterie = Fenetre().findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(minuterie, nullptr);
    minuterie->stop();
    lances.clear();
  }
  CycleMinuterie& Cycle() { return Fenetre().Minuterie(); }
  void Tics(int n) {
    for (int i = 0; i < n; ++i) Cycle().Tic();
  }
  void Montrer(const QString& nom) {
    Fenetres::Enregistrer(nom, [] { return new QWidget; });
    Fenetres::AuPremierPlan(nom);
  }
};

TEST_F(MinuterieTest, LanceLInstanceAutoTousLesMilleTics) {
  Tics(999);
  EXPECT_TRUE(lances.isEmpty());
  Tics(1);
  EXPECT_EQ(lances, QStringList{QStringLiteral("tests_shell Auto")});
  instances = 2;
  Tics(1000);
  EXPECT_EQ(lances.size(), 1) << "not while another instance runs";
}

TEST_F(MinuterieTest, LeCompositeurOuvertSuspendLeCompte) {
  Tics(5);
  Montrer(QStringLiteral("FormEnvoiMail"));
  Tics(300);
  EXPECT_EQ(Cycle().CompteurSecondes(), 5);
  Fenetres::Decharger(QStringLiteral("FormEnvoiMail"));
  Montrer(QStringLiteral("FormNewModeles"));
  Tics(10);
  EXPECT_EQ(Cycle().CompteurSecondes(), 5);
  Fenetres::Decharger(QStringLiteral("FormNewModeles"));
  Tics(1);
  EXPECT_EQ(Cycle().CompteurSecondes(), 6);
}

TEST_F(MinuterieTest, LeCompteurRepartDeZeroApresDixMille) {
  Tics(10000);
  EXPECT_EQ(Cycle().CompteurSecondes(), 10000);
  Tics(1);
  EXPECT_EQ(Cycle().CompteurSecondes(), 0);
  Tics(1);
  EXPECT_EQ(Cycle().CompteurSecondes(), 1);
  EXPECT_EQ(lances.size(), 10) << "at 1000, 2000, ... 10000";
}

TEST_F(MinuterieTest, LInstanceAutoNeCompteJamais) {
  Principale::LigneDeCommande = QStringLiteral("Auto");
  Tics(50);
  EXPECT_EQ(Cycle().CompteurSecondes(), 0);
  EXPECT_EQ(finsDeProcessus, 0);
  Principale::Terminer = 1;
  Tics(1);
  EXPECT_EQ(finsDeProcessus, 1);
}

TEST_F(MinuterieTest, LeProgrammeDeSynchronisationSuitSaFrequence) {
  // An installation folder of this test's own: the program's folder is
  // shared by every test running at the same time.
  Principale::CheminInitial = Dossier(QStringLiteral("installation"));
  QDir().mkpath(Principale::CheminInitial + QStringLiteral("/sync"));
  QFile programme(Principale::CheminInitial + QStringLiteral("/sync/bxsync"));
  ASSERT_TRUE(programme.open(QIODevice::WriteOnly));
  programme.close();
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  // Without a server the program is not started at all.
  Principale::Public.DefinirTexte(QStringLiteral("ServeurSynchro"), QStringLiteral("https://synchro.exemple.test"));
  instances = 2;

  struct Cas {
    const char* frequence;
    int lancements;  // over one cycle of the counter
  };
  for (const Cas& c : {Cas{"30", 5}, Cas{"200", 0}, Cas{"0", 0}, Cas{"", 0}}) {
    Principale::Perso.DefinirTexte(QStringLiteral("FrequenceSynchro"), QString::fromLatin1(c.frequence));
    lances.clear();
    Tics(10001);
    EXPECT_EQ(lances.size(), c.lancements) << c.frequence;
  }
}

TEST_F(MinuterieTest, LeSignalDeChangementEstLuAChaqueTic) {
  const QString signal = Principale::Chemin + QStringLiteral("/maj.txt");
  QFile fichier(signal);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write("-1;1;");
  fichier.close();
  Tics(1);
  EXPECT_FALSE(QFile::exists(signal));
}

}  // namespace
