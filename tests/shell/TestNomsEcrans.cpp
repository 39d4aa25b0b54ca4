// The names each folder gives of its screens: every registered screen offers
// what its folder's header says, and reaching a name that a loaded screen
// does not offer is logged and answered as a failure.

#include "DemarrageTest.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"
#include "templates/NomsModeles.h"

#include <QWidget>
#include <span>

namespace {

// One line per folder's header of names.
const std::span<const Fenetres::Contrat> kContrats[] = {
    Ecrans::Contrats,       NomsShell::Contrats, NomsSocietes::Contrats, NomsAgenda::Contrats, NomsParametres::Contrats,
    NomsRapports::Contrats, NomsVentes::Contrats, NomsImport::Contrats, NomsMail::Contrats, NomsModeles::Contrats,
};

class NomsEcransTest : public DemarrageTest {
 protected:
  void SetUp() override {
    DemarrageTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
  }
};

TEST_F(NomsEcransTest, ChaqueEcranEnregistreOffreLesNomsDeSonDossier) {
  for (const auto& contrats : kContrats) {
    for (const Fenetres::Contrat& contrat : contrats) {
      const QString ecran = QString::fromUtf8(contrat.ecran);
      ASSERT_TRUE(Fenetres::EstEnregistree(ecran)) << contrat.ecran;
      const QWidget* fenetre = Fenetres::Charger(ecran);
      ASSERT_NE(fenetre, nullptr) << contrat.ecran;
      for (const char* methode : contrat.methodes) EXPECT_TRUE(Fenetres::OffreMethode(fenetre, methode)) << contrat.ecran << '.' << methode;
      for (const char* propriete : contrat.proprietes)
        EXPECT_TRUE(Fenetres::OffrePropriete(fenetre, propriete)) << contrat.ecran << '.' << propriete;
      for (const char* boite : contrat.boites) EXPECT_TRUE(Fenetres::OffreBoite(fenetre, boite)) << contrat.ecran << '.' << boite;
    }
  }
}

TEST_F(NomsEcransTest, UneMethodeHeriteeEstTrouvee) {
  QWidget* principale = Fenetres::Charger(NomsShell::Principale::Nom);
  principale->show();
  EXPECT_TRUE(Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::Cacher));
  EXPECT_FALSE(principale->isVisible());
  EXPECT_TRUE(JournalErreurs().isEmpty()) << qPrintable(JournalErreurs());
}

TEST_F(NomsEcransTest, UnNomMalOrthographieEstJourneliseEtRefuse) {
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, "AfficherItme(int)", 3));
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem));
  EXPECT_FALSE(Fenetres::LirePropriete(NomsSocietes::FormProspect::Nom, "Numero").isValid());
  EXPECT_FALSE(Fenetres::EcrirePropriete(NomsSocietes::FormProspect::Nom, "Numero", 3));
  EXPECT_FALSE(BoitesEcrans::Ecrire(Fenetres::Instance(NomsSocietes::FormProspect::Nom), QStringLiteral("RaisonSocial"), QStringLiteral("x")));
  const QString journal = JournalErreurs();
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la méthode AfficherItme(int)"))) << qPrintable(journal);
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la méthode AfficherItem(int)")));
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la propriété Numero")));
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la boîte RaisonSocial")));
}

TEST_F(NomsEcransTest, UnEcranQuiNEstPasChargeNeFaitRienSansRienJourneliser) {
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitListe));
  EXPECT_FALSE(Fenetres::EcrirePropriete(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::Num, 3));
  EXPECT_TRUE(JournalErreurs().isEmpty());
}

}  // namespace
