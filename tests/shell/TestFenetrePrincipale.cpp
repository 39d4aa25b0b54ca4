// The main window after start-up: its layout, the captions that follow the
// screen in front, the count of process rules and where the database lies.

#include "FenetrePrincipaleTest.h"
#include "companies/CarteSociete.h"
#include "companies/FormProspect.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "shell/BandeauMenu.h"
#include "shell/FormBasDePage.h"
#include "shell/ImageBande.h"
#include "shell/PlacementTwips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace Placement;

const QStringList kFermesAChaqueTaille = {
    QStringLiteral("FormPopMenu"),    QStringLiteral("FormStats"),   QStringLiteral("FormNewCal"),
    QStringLiteral("FormNewModeles"), QStringLiteral("MenuSysteme"), QStringLiteral("FormReporting"),
};
const QStringList kEcransPleinePlace = {QStringLiteral("FormMailing"), QStringLiteral("FormFinance"),
                                        QStringLiteral("FormNewWeb"), QStringLiteral("FormAffaires")};

TEST_F(FenetrePrincipaleTest, UneFenetreTropPetiteReprendLaTailleMinimale) {
  Taille(15000, 9000);
  EXPECT_GE(F().LargeurTwips(), 16000);
  EXPECT_LT(F().LargeurTwips(), 16000 + 15) << "to the pixel";
  EXPECT_GE(F().HauteurTwips(), 11000);
  EXPECT_LT(F().HauteurTwips(), 11000 + 15);
  Taille(20000, 9000);
  EXPECT_LT(F().LargeurTwips(), 20000 + 15) << "only the side that is too short grows";
  EXPECT_GE(F().HauteurTwips(), 11000);
}

TEST_F(FenetrePrincipaleTest, UnChangementDeTailleFermeLesFenetresPassageresEtRetailleLesEcrans) {
  Taille(24000, 14000);
  for (const QString& nom : kFermesAChaqueTaille + kEcransPleinePlace) Fenetres::AuPremierPlan(nom);
  Taille(22000, 13000);
  for (const QString& nom : kFermesAChaqueTaille) EXPECT_FALSE(Fenetres::EstChargee(nom)) << qPrintable(nom);
  const int hauteurEcrans = F().HauteurTwips() - Hauteur(&Bande()) - Hauteur(Fenetres::Enveloppe(QStringLiteral("FormBasDePage"))) - 400;
  for (const QString& nom : kEcransPleinePlace + QStringList{QStringLiteral("FormProspect")}) {
    const QWidget* ecran = Fenetres::Enveloppe(nom);
    ASSERT_TRUE(ecran) << qPrintable(nom) << " stays open";
    EXPECT_NEAR(Largeur(ecran), F().LargeurTwips(), 15) << qPrintable(nom);
    EXPECT_NEAR(Hauteur(ecran), hauteurEcrans, 15) << qPrintable(nom);
    if (nom == u"FormProspect") continue;
    EXPECT_EQ(ecran->pos(), QPoint(0, 0)) << qPrintable(nom);
  }
}

TEST_F(FenetrePrincipaleTest, LaBarreDuBasSePoseAuPiedDesEcransSurTouteLaLargeur) {
  Taille(20000, 12000);
  QWidget* basDePage = Fenetres::Enveloppe(QStringLiteral("FormBasDePage"));
  ASSERT_TRUE(basDePage);
  EXPECT_NEAR(Haut(basDePage), F().HauteurTwips() - Hauteur(basDePage) - Hauteur(&Bande()) - 420, 15);
  EXPECT_EQ(basDePage->geometry().bottom(), F().ZoneEcrans()->viewport()->rect().bottom()) << "no gap below it";
  EXPECT_NEAR(Largeur(basDePage), 20000, 15);
  EXPECT_EQ(Devant(), QStringLiteral("FormBasDePage"));
}

// The bar's window, left taller, takes back the bar's height when the user
// goes to the company search, and the bar lies at the foot again.
TEST_F(FenetrePrincipaleTest, LeFocusSurLaRechercheRendSaHauteurALaBarreDuBas) {
  Taille(20000, 12000);
  QWidget* basDePage = Fenetres::Enveloppe(QStringLiteral("FormBasDePage"));
  auto* prospect = qobject_cast<FormProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
  ASSERT_TRUE(basDePage && prospect);
  const QRect posee = basDePage->geometry();
  basDePage->setGeometry(posee.adjusted(0, -Twips::VersPixels(2000), 0, 0));
  QFocusEvent entree(QEvent::FocusIn);
  QApplication::sendEvent(prospect->Recherche(), &entree);
  EXPECT_EQ(basDePage->geometry(), posee);
}

TEST_F(FenetrePrincipaleTest, LaReductionFermeAussiLaFicheContactEtNeDeplaceRien) {
  Taille(20000, 12000);
  Fenetres::Enregistrer(QStringLiteral("FormContact"), [] { return new QWidget; });
  for (const QString& nom : kFermesAChaqueTaille + QStringList{QStringLiteral("FormContact")}) Fenetres::AuPremierPlan(nom);
  const QRect prospect = Fenetres::Enveloppe(QStringLiteral("FormProspect"))->geometry();
  F().showMinimized();
  QCoreApplication::processEvents();
  for (const QString& nom : kFermesAChaqueTaille + QStringList{QStringLiteral("FormContact")})
    EXPECT_FALSE(Fenetres::EstChargee(nom)) << qPrintable(nom);
  EXPECT_EQ(Fenetres::Enveloppe(QStringLiteral("FormProspect"))->geometry(), prospect);
}

TEST_F(FenetrePrincipaleTest, LAgendaSeTientADroiteEtSeFermeSousDixNeufMilleTwips) {
  // (Where the card has no room beside the panel it goes sooner: the next test.)
  Taille(24000, 13000);
  Fenetres::AuPremierPlan(QStringLiteral("FormListeActions"));
  F().Retailler();
  QWidget* agenda = Fenetres::Enveloppe(QStringLiteral("FormListeActions"));
  QWidget* prospect = Fenetres::Enveloppe(QStringLiteral("FormProspect"));
  ASSERT_TRUE(agenda && prospect);
  // The panel with its width (4800 twips) stands at the right of the
  // screen; the company screen takes the rest, no blank strip at the right.
  const int largeurAgenda = Largeur(agenda);
  EXPECT_NEAR(largeurAgenda, 4800, 15);
  EXPECT_NEAR(Gauche(agenda), 24000 - largeurAgenda - 200, 15);
  EXPECT_NEAR(Largeur(prospect), 24000 - largeurAgenda - 200, 15);
  EXPECT_EQ(agenda->height(), prospect->height());

  Taille(18990, 13000);
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormListeActions")));
  EXPECT_NEAR(Largeur(prospect), 18990 - largeurAgenda - 200, 15) << "the width computed with the panel, until the next layout";
  F().Retailler();
  EXPECT_NEAR(Largeur(prospect), 18990, 15);
}

// A planned entry typed on the company screen brings the agenda panel beside
// it, when the window is wider than 19000 twips; the main window decides it
// on the event layer's notice.
TEST_F(FenetrePrincipaleTest, UneEntreePlanifieeAmeneLAgendaSurUnEcranLarge) {
  struct Cas {
    int largeur;
    const char* ecran;
    const char* texte;
    bool agenda;
  };
  const Cas cas[] = {
      {24000, "1", "rappeler demain 9h", true},
      {24000, "1", "note prise", false},  // not planned
      {18990, "1", "rappeler demain 9h", false},
      {24000, "2", "rappeler demain 9h", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.largeur);
    SCOPED_TRACE(c.texte);
    Fenetres::Decharger(QStringLiteral("FormListeActions"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Taille(c.largeur, 13000);
    Principale::EcranEnCours = QString::fromLatin1(c.ecran);
    AjouterEvenement(QString::fromUtf8(c.texte), 0, QString());
    EXPECT_EQ(Fenetres::FormChargee(QStringLiteral("FormListeActions")), c.agenda);
  }
}

// The panel stays beside the company screen only where the card's columns
// fit beside it: at 1280 pixels it goes and the card takes the width, with no
// sideways scroll bar; on wider screens it stays, and the card still fits.
TEST_F(FenetrePrincipaleTest, LAgendaNeReduitJamaisLaFicheAuDefilement) {
  const struct {
    int pixels;
    bool agenda;
  } cas[] = {{1280, false}, {1600, true}, {1920, true}};
  for (const auto& c : cas) {
    Taille(Twips::DepuisPixels(c.pixels), 13000);
    Fenetres::AuPremierPlan(QStringLiteral("FormListeActions"));
    QCoreApplication::processEvents();
    F().Retailler();
    QCoreApplication::processEvents();
    auto* prospect = qobject_cast<FormProspect*>(Fenetres::Instance(QStringLiteral("FormProspect")));
    ASSERT_TRUE(prospect);
    EXPECT_EQ(Fenetres::EstChargee(QStringLiteral("FormListeActions")), c.agenda) << c.pixels;
    EXPECT_FALSE(prospect->CarteADefiler()) << c.pixels;
    if (!c.agenda) EXPECT_NEAR(Largeur(Fenetres::Enveloppe(QStringLiteral("FormProspect"))), F().LargeurTwips(), 15) << c.pixels;
    Fenetres::Decharger(QStringLiteral("FormListeActions"));
  }
}

// Each layout at a new size gives the home screen its share of the window
// and asks it to load its page anew (the home screen decides whether its page
// needs it: FormAccueilTest).
TEST_F(FenetrePrincipaleTest, UnePageDAccueilEstRelueALaNouvelleTaille) {
  Fenetres::Decharger(QStringLiteral("FormAccueil"));
  AccueilDouble* double_ = nullptr;
  Fenetres::Enregistrer(QStringLiteral("FormAccueil"), [&double_] { return double_ = new AccueilDouble; });
  Fenetres::AuPremierPlan(QStringLiteral("FormAccueil"));
  ASSERT_TRUE(double_);
  for (const int largeur : {18000, 21600}) {
    const int avant = double_->rechargements;
    Taille(largeur, 14400);
    EXPECT_GT(double_->rechargements, avant) << largeur;
    const QWidget* accueil = Fenetres::Enveloppe(QStringLiteral("FormAccueil"));
    EXPECT_NEAR(Largeur(accueil), F().LargeurTwips() / 1.8, 15);
    EXPECT_NEAR(Hauteur(accueil), F().HauteurTwips() / 1.8, 15);
  }
  EXPECT_TRUE(JournalErreurs().isEmpty()) << qPrintable(JournalErreurs());
}

TEST_F(FenetrePrincipaleTest, LeLibelleDeLEcranEnCoursEstEclaire) {
  const QColor enCours(175, 203, 243);
  const QColor ordinaire(126, 169, 227);
  EXPECT_EQ(Bande().LibMenu(1)->palette().color(QPalette::Window), enCours) << "start-up puts the company screen in front";
  for (int ecran = 0; ecran <= 10; ++ecran) {
    Principale::DefinirEcranEnCours(QString::number(ecran));
    for (int i = 1; i <= 10; ++i) {
      const QColor attendu = i == ecran && i <= 7 ? enCours : ordinaire;
      EXPECT_EQ(Bande().LibMenu(i)->palette().color(QPalette::Window), attendu) << "screen " << ecran << ", caption " << i;
    }
  }
}

TEST_F(FenetrePrincipaleTest, LesReglesDeProcessusSontComptees) {
  EXPECT_EQ(Principale::NbProcessus, 0);
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO Processus DEFAULT VALUES")));
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("INSERT INTO Processus DEFAULT VALUES")));
  F().SubNbProcAuto();
  EXPECT_EQ(Principale::NbProcessus, 2);
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("DROP TABLE Processus")));
  F().SubNbProcAuto();
  EXPECT_EQ(Principale::NbProcessus, 2) << "a failing count leaves the number as it was";
  EXPECT_TRUE(OuvrirBase()->Executer(QStringLiteral("CREATE TABLE Essai (n INTEGER)"))) << "no read lock is left";
}

// The collective-event menu shows the captions the events write, and its
// entry registers the contact chosen on the company card to that entry's
// event.
TEST_F(FenetrePrincipaleTest, LeMenuDesEvenementsCollectifsInscritLeContactChoisi) {
  EXPECT_EQ(F().MenuEvenementCollectif()->actions().size(), 1);
  EXPECT_EQ(F().MenuEvenementCollectif()->actions().at(0)->text(), QStringLiteral("Evt"));
  const std::shared_ptr<Base> base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('L''Œuvre « Réunie »')")));
  const qint64 societe = base->DernierNum();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom) VALUES (?, 'Zoé', 'O''Neil')"), {societe}));
  qint64 evenements[2] = {};
  for (qint64& n : evenements) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                              "VALUES (0, '2027-01-05 14:00:00', '2026-12-01 09:00:00', ?, 'Réunion d''équipe')"),
                               {Principale::Utilisateur()}));
    n = base->DernierNum();
  }
  Principale::MenuEvenementCollectif = {QStringLiteral("05/01 - Réunion"), QStringLiteral("06/01 - Formation")};
  Principale::Collectifs = QStringLiteral(" %1 %2").arg(evenements[0]).arg(evenements[1]);
  Principale::MenuCollectifChange();
  QMenu* menu = F().MenuEvenementCollectif();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("06/01 - Formation"));

  auto* prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")));
  ASSERT_TRUE(prospect);
  prospect->AfficherItem(int(societe));
  prospect->Carte()->ChoisirCarte(0);
  F().AfficherMenuEvenementCollectif();
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
  const QString detail =
      base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {evenements[1]}).valeur.toString();
  EXPECT_EQ(detail, QStringLiteral("Réunion d'équipe\r\nParticipant : Zoé O'Neil - L'Œuvre « Réunie »")) << detail.toStdString();
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {evenements[0]}).valeur.toString(),
            QStringLiteral("Réunion d'équipe"));
}

// The dialogs of their own open in the middle of the main window, not at the
// screen's corner.
TEST_F(FenetrePrincipaleTest, LesDialoguesSOuvrentAuCentreDeLaFenetrePrincipale) {
  Taille(18000, 11000);
  F().move(80, 50);
  QCoreApplication::processEvents();
  const QPoint centre = F().frameGeometry().center();
  for (const char* nom : {"FormAppelTel", "FormContact", "FormParametres", "FormDetailFinance"}) {
    SCOPED_TRACE(nom);
    QWidget* dialogue = Fenetres::Charger(QString::fromLatin1(nom));
    ASSERT_TRUE(dialogue);
    dialogue->show();
    EXPECT_LE((dialogue->frameGeometry().center() - centre).manhattanLength(), 2)
        << dialogue->frameGeometry().center().x() << "," << dialogue->frameGeometry().center().y();
    Fenetres::Decharger(QString::fromLatin1(nom));
  }
}

// The bottom bar's buttons show their pictures from the first frame, in the
// set of the screen ratio (the larger "-120" pictures on a denser screen).
class ImagesBasDePageTest : public DemarrageTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImagesBasDePageTest, LesBoutonsDuBasMontrentLeursImages) {
  densite = GetParam();
  Demarrer();
  QWidget* bas = Fenetres::Instance(QStringLiteral("FormBasDePage"));
  ASSERT_TRUE(bas);
  const QString fin = densite < 108 ? QStringLiteral(".bmp") : QStringLiteral("-120.bmp");
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const auto* bouton = bas->findChild<QLabel*>(QStringLiteral("ImageBDP%1").arg(n));
    ASSERT_TRUE(bouton);
    const QPixmap attendue(Principale::CheminInitial + QStringLiteral("/Images/MenuBDP%1").arg(n) + fin);
    ASSERT_FALSE(attendue.isNull());
    EXPECT_EQ(bouton->pixmap().size(), attendue.size()) << "blank until hovered";
  }
  EXPECT_FALSE(bas->findChild<QLabel*>(QStringLiteral("Image5"))->pixmap().isNull());
}

INSTANTIATE_TEST_SUITE_P(Densites, ImagesBasDePageTest, ::testing::Values(96, 120));

class EmplacementBaseTest : public DemarrageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmplacementBaseTest, LocBaseDitOuEstLaBase) {
  const bool reseau = GetParam();
  Environnement::DefinirTesteurReseau([reseau](const QString&) { return reseau; });
  Demarrer();
  const QString attendu = reseau ? QStringLiteral("Réseau") : QStringLiteral("Local");
  EXPECT_EQ(Principale::LocBase, attendu);
  const BandeauMenu& bandeau = Fenetre().Bandeau();
  EXPECT_EQ(bandeau.LocBase()->text(), attendu);
  EXPECT_FALSE(bandeau.LocBase()->isHidden());
  EXPECT_FALSE(bandeau.ImageReseau()->isHidden());
  EXPECT_TRUE(bandeau.ImageReseau()->AImage());
}

INSTANTIATE_TEST_SUITE_P(Dossier, EmplacementBaseTest, ::testing::Bool());

TEST_F(DemarrageTest, UnEcranDenseAgranditLImageDeLaBase) {
  densite = 120;
  Demarrer();
  const ImageBande* image = Fenetre().Bandeau().ImageReseau();
  EXPECT_TRUE(image->Etire());
  EXPECT_EQ(image->size(), QSize(25, 25)) << "a picture of 20 by 20 enlarged by 1.25";
}

}  // namespace

// A screen maximised in its frame leaves the others where they are: the
// company screen brought forward, then the bottom bar clicked, keep their
// places (the bar used to take the whole area, floating mid-window over an
// empty window).
TEST_F(FenetrePrincipaleTest, UnEcranAgranditNAgranditPasCeuxAmenesEnsuite) {
  Taille(24000, 14000);
  auto* barre = qobject_cast<QMdiSubWindow*>(Fenetres::Enveloppe(QStringLiteral("FormBasDePage")));
  Fenetres::AuPremierPlan(QStringLiteral("FormProspect"));
  auto* prospect = qobject_cast<QMdiSubWindow*>(Fenetres::Enveloppe(QStringLiteral("FormProspect")));
  ASSERT_TRUE(barre && prospect);
  const QRect placeBarre = barre->geometry();
  const QRect placeProspect = prospect->geometry();
  Fenetres::AuPremierPlan(QStringLiteral("FormReporting"));
  auto* rapports = qobject_cast<QMdiSubWindow*>(Fenetres::Enveloppe(QStringLiteral("FormReporting")));
  ASSERT_TRUE(rapports);
  // Maximised from its window menu, as its caption's button does.
  ASSERT_TRUE(rapports->systemMenu());
  QAction* agrandir = nullptr;
  for (QAction* action : rapports->systemMenu()->actions())
    if (action->text().remove(u'&') == u"Maximize") agrandir = action;
  ASSERT_TRUE(agrandir);
  agrandir->trigger();
  ASSERT_TRUE(rapports->isMaximized());
  Fenetres::AuPremierPlan(QStringLiteral("FormProspect"));
  QTest::mouseClick(prospect->widget(), Qt::LeftButton, {}, QPoint(prospect->widget()->width() / 2, 5));
  QTest::mouseClick(barre->widget(), Qt::LeftButton, {}, QPoint(barre->widget()->width() / 2, 3));
  QCoreApplication::processEvents();
  EXPECT_FALSE(prospect->isMaximized());
  EXPECT_FALSE(barre->isMaximized());
  EXPECT_EQ(prospect->geometry(), placeProspect);
  EXPECT_EQ(barre->geometry(), placeBarre);
}

// The filter window belongs to the company screen: the main window made
// active again brings it back while the company screen is in front, never
// over a screen brought forward since (the reports opened from the bottom
// bar).
TEST_F(FenetrePrincipaleTest, LeFiltreNePasseJamaisDevantUnEcranAmeneDevant) {
  Taille(24000, 14000);
  Fenetres::AuPremierPlan(QStringLiteral("FormProspect"));
  QWidget* filtre = Fenetres::AuPremierPlan(QStringLiteral("FormFiltre"));
  ASSERT_TRUE(filtre);
  auto activer = [&](QWidget* fenetre) {
    fenetre->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != fenetre; ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  auto* bas = qobject_cast<FormBasDePage*>(Fenetres::Instance(QStringLiteral("FormBasDePage")));
  ASSERT_TRUE(bas);
  // The company screen in front: the main window active brings the filter.
  activer(filtre);
  activer(&F());
  EXPECT_EQ(QApplication::activeWindow(), filtre);
  // The reports, from the bottom bar's button, come above it.
  Souris::Cliquer(bas->ImageBDP(3), bas->ImageBDP(3)->rect().center());
  ASSERT_EQ(F().EcranDevant(), QStringLiteral("FormReporting"));
  activer(&F());
  EXPECT_EQ(QApplication::activeWindow(), &F()) << "the filter stays behind the reports";
}
