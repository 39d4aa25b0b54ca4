// The splash: its version lines, its picture or shapes, and the update
// check against a version page served on this machine.

#include "DemarrageTest.h"
#include "ServeurHttpTest.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "shell/Accueil.h"
#include "shell/MiseAJour.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

const QString kQuestion =
    QStringLiteral("Une mise à jour de CRM Brennix est disponible, Souhaitez-vous la télécharger maintenant ?");

// The text of a version page, and whether it announces something newer than the running 3.3.0.
struct CasVersion {
  const char* page;
  bool plusRecente;
};

class VersionAnnonceeTest : public ::testing::TestWithParam<CasVersion> {};

TEST_P(VersionAnnonceeTest, SeCompareNombreParNombre) {
  EXPECT_EQ(MiseAJour::NouvelleVersionAnnoncee(QString::fromUtf8(GetParam().page)), GetParam().plusRecente)
      << GetParam().page;
}

// Parts compare as numbers: 3.10.0 is newer than 3.3.0 although it sorts before it as text. The
// first part that differs decides, so 2.99.99 is older, and a short version is accepted: 4 is
// newer, 3.3 is not. Blanks around the number do not matter, but a page that starts with other
// text, such as "v3.4.0", announces nothing.
INSTANTIATE_TEST_SUITE_P(Pages, VersionAnnonceeTest,
                         ::testing::Values(CasVersion{"3.4.0", true}, CasVersion{"3.3.0", false},
                                           CasVersion{"3.10.0", true}, CasVersion{"3.9.0", true},
                                           CasVersion{"3.3.1", true}, CasVersion{"3.3", false},
                                           CasVersion{"4", true}, CasVersion{"3.2.9", false},
                                           CasVersion{"2.99.99", false}, CasVersion{"3.3.0 bêta", false},
                                           CasVersion{"\r\n  3.4.0\r\n", true}, CasVersion{"", false},
                                           CasVersion{"Erreur 404", false}, CasVersion{"0.0.0", false},
                                           CasVersion{"v3.4.0", false}));

class AccueilTest : public DemarrageTest {
 protected:
  // The splash as the start-up loads it, before the main window is shown.
  Accueil* Charger() { return static_cast<Accueil*>(Fenetres::Charger(QStringLiteral("Accueil"))); }
};

TEST_F(AccueilTest, MontreLaVersionEtLaRevision) {
  Accueil* splash = Charger();
  EXPECT_EQ(splash->Label1()->text(), QStringLiteral("Version 3.3"));
  EXPECT_EQ(splash->Label2()->text(), QStringLiteral("Révision 0"));
  EXPECT_TRUE(splash->isVisible());
}

TEST_F(AccueilTest, AuRapportUnLImageRemplaceLesFormes) {
  Accueil* splash = Charger();
  EXPECT_FALSE(splash->Image().isNull());
  // isVisibleTo tells whether the shape itself is hidden, whatever the state of the splash around
  // it.
  EXPECT_FALSE(splash->Shape1()->isVisibleTo(splash));
  EXPECT_FALSE(splash->Shape2()->isVisibleTo(splash));
}

TEST_F(AccueilTest, AUnAutreRapportLesFormesRestentSansImage) {
  // The ratio is a text with a decimal comma. It is set before the load because the choice between
  // picture and shapes is checked right after it.
  Principale::RatioDPI = QStringLiteral("1,25");
  Accueil* splash = Charger();
  EXPECT_TRUE(splash->Image().isNull());
  EXPECT_TRUE(splash->Shape1()->isVisibleTo(splash));
  EXPECT_TRUE(splash->Shape2()->isVisibleTo(splash));
}

TEST_F(AccueilTest, LInstanceAutoLeCacheSansRienDemander) {
  ServeurHttpTest serveur(200, "3.4.0");
  Principale::SiteEditeur = serveur.Adresse();
  Principale::LigneDeCommande = QStringLiteral("Auto");
  Accueil* splash = Charger();
  EXPECT_FALSE(splash->isVisible());
  EXPECT_TRUE(splash->Label1()->text().isEmpty());
  // Not one request: this instance skips the check itself, not just the question.
  EXPECT_EQ(serveur.Requetes(), 0);
}

struct CasPage {
  int statut;
  const char* corps;
  bool proposee;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class MiseAJourTest : public AccueilTest, public ::testing::WithParamInterface<CasPage> {};

TEST_P(MiseAJourTest, ProposeLaMiseAJourSelonLaPage) {
  ServeurHttpTest serveur(GetParam().statut, GetParam().corps);
  Principale::SiteEditeur = serveur.Adresse();
  // The answer is given beforehand because the question comes up inside Demarrer.
  reponses->Prevoir(Reponse::Annuler);
  Demarrer();
  EXPECT_EQ(serveur.Requetes(), 1);
  EXPECT_EQ(serveur.DernierChemin(), QByteArray("/versionBX3.htm"));
  EXPECT_EQ(reponses->Textes().contains(kQuestion), GetParam().proposee) << GetParam().corps;
  EXPECT_EQ(Principale::Terminer, 0) << "cancel lets the program start";
  EXPECT_FALSE(lances.join(u' ').contains(QStringLiteral("UpdateBrennixV3.exe")));
}

// A 404 proposes nothing even when its body reads 3.4.0, while a version wrapped in HTML tags is
// still found.
INSTANTIATE_TEST_SUITE_P(Pages, MiseAJourTest,
                         ::testing::Values(CasPage{200, "3.4.0", true}, CasPage{200, "3.3.0", false},
                                           CasPage{200, "3.10.0", true},
                                           CasPage{200, "<html><body><p>3.4.0</p></body></html>", true},
                                           CasPage{200, "", false}, CasPage{404, "3.4.0", false}));

TEST_F(AccueilTest, AccepterOuvreLeTelechargementEtTermineLeProgramme) {
  ServeurHttpTest serveur(200, "3.4.0");
  // The site ends with a slash here and without one in the other tests; the download address
  // expected below has a single slash either way.
  Principale::SiteEditeur = serveur.Adresse() + u'/';
  reponses->Prevoir(Reponse::Ok);
  Demarrer();
  ASSERT_FALSE(reponses->Questions().isEmpty());
  EXPECT_EQ(reponses->Questions().at(0).texte, kQuestion);
  EXPECT_EQ(reponses->Questions().at(0).style, 1);
  // The "bureau" prefix comes from the recorder's OuvrirAvecBureau: the address is handed to the
  // desktop, not to a program started with arguments.
  EXPECT_TRUE(lances.contains(QStringLiteral("bureau ") + serveur.Adresse() + QStringLiteral("/UpdateBrennixV3.exe")))
      << qPrintable(lances.join(u'|'));
  EXPECT_EQ(Principale::Terminer, 1);
}

TEST_F(AccueilTest, LeControleDesactiveNeDemandeRien) {
  ServeurHttpTest serveur(200, "3.4.0");
  Principale::SiteEditeur = serveur.Adresse();
  // Ticked means that the check is off.
  Principale::Champ(QStringLiteral("ControleMAJ"))->coche = 1;
  Charger();
  EXPECT_EQ(serveur.Requetes(), 0);
}

TEST_F(AccueilTest, UneAutreInstanceEmpecheLaVerification) {
  ServeurHttpTest serveur(200, "3.4.0");
  Principale::SiteEditeur = serveur.Adresse();
  // The fixture's default of 1 is this program alone.
  instances = 2;
  Charger();
  EXPECT_EQ(serveur.Requetes(), 0);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(AccueilTest, UnSiteMuetLaisseDemarrerSansMessage) {
  quint16 port = 0;
  {
    // The system chooses a free port and the server closes at the end of the block, which leaves
    // an address where nothing listens.
    QTcpServer ferme;
    ferme.listen(QHostAddress::LocalHost);
    port = ferme.serverPort();
  }
  Principale::SiteEditeur = QStringLiteral("http://127.0.0.1:%1").arg(port);
  Accueil* splash = Charger();
  // The text of the check shows that it was begun, so the missing question comes from the failed
  // connection and not from a skipped check.
  EXPECT_EQ(splash->Info(), QStringLiteral("Vérification de mises à jour"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
  EXPECT_EQ(Principale::Terminer, 0);
}

}  // namespace
